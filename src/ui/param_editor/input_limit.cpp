/*
 * Implements the typing limit and its paste companion: validate refuses an edit outright (Invalid)
 * when the text would be too long or would hold a non-digit, and limitPaste sets the line edit's
 * own maximum length to match.
 */
#include "ui/param_editor/input_limit.h"

#include <QLineEdit>

InputLimit::InputLimit(int maxLength, bool digitsOnly, QObject* parent)
    : QValidator(parent), maxLength_(maxLength), digitsOnly_(digitsOnly) {}

QValidator::State InputLimit::validate(QString& input, int&) const {
    // A maxLength of 0 or less means no length limit.
    if (maxLength_ > 0 && input.size() > maxLength_) return Invalid;
    if (digitsOnly_)
        for (QChar c : input)
            if (c < QLatin1Char('0') || c > QLatin1Char('9')) return Invalid;
    return Acceptable;
}

void limitPaste(QLineEdit* field, const QString& shownText) {
    const auto* limit = qobject_cast<const InputLimit*>(field->validator());
    if (!limit || limit->maxLength() <= 0) return;
    // With a limit of 8 and a shown text of 12 characters, the maximum becomes 12, so the loaded
    // value is not cut.
    field->setMaxLength(qMax(limit->maxLength(), int(shownText.size())));
}
