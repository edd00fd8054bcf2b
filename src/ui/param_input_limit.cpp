/*
 * Judges each edited text as a whole: longer than a positive maxLength, or holding a non-digit
 * when digitsOnly is set, is Invalid; an empty text passes.
 */
#include "ui/param_input_limit.h"

InputLimit::InputLimit(int maxLength, bool digitsOnly, QObject* parent)
    : QValidator(parent), maxLength_(maxLength), digitsOnly_(digitsOnly) {}

QValidator::State InputLimit::validate(QString& input, int&) const {
    if (maxLength_ > 0 && input.size() > maxLength_) return Invalid;
    if (digitsOnly_)
        for (QChar c : input)
            if (c < QLatin1Char('0') || c > QLatin1Char('9')) return Invalid;
    return Acceptable;
}
