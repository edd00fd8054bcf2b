#pragma once

class QAction;
class QLineEdit;

// Masks a password field and gives it an eye at its right end that shows the text while it
// is pressed down (checked); returns that toggle for its hint.
QAction* maskSecretField(QLineEdit* field);

// Masks the field again (a new opening of the editor never starts in clear text).
void remaskSecretField(QLineEdit* field);
