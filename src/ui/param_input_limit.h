#pragma once

#include <QValidator>

// Limits what the user types into a field: at most maxLength characters (0 for no limit),
// digits only when asked. Unlike QLineEdit::setMaxLength it never cuts a text set by the
// program, so a value loaded from the file is shown and saved whole; a loaded text that
// breaks the limit may still be corrected character by character.
class InputLimit : public QValidator {
    Q_OBJECT
public:
    InputLimit(int maxLength, bool digitsOnly, QObject* parent = nullptr);

    State validate(QString& input, int& pos) const override;

private:
    int maxLength_;
    bool digitsOnly_;
};
