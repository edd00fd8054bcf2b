#pragma once

#include <QValidator>

// Limits what the user types into a field: at most maxLength characters (0 for no limit),
// digits only when asked. Unlike QLineEdit::setMaxLength it never cuts a text set by the
// program, so a value loaded from the file is shown and saved whole; a loaded text that
// breaks the limit may still be corrected character by character. Pasted text is cut at the
// limit by the field's own maximum length, which limitPaste sets.
class InputLimit : public QValidator {
    Q_OBJECT
public:
    InputLimit(int maxLength, bool digitsOnly, QObject* parent = nullptr);

    State validate(QString& input, int& pos) const override;
    int maxLength() const { return maxLength_; }

private:
    int maxLength_;
    bool digitsOnly_;
};

class QLineEdit;

// Gives a field with an InputLimit the maximum length that cuts pasted text at the limit
// (a validator can only refuse the whole paste), yet never below the length of `shownText`,
// the text the program is about to show. Call it before setting that text.
void limitPaste(QLineEdit* field, const QString& shownText);
