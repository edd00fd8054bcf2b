#pragma once

#include <QString>

// The position of the first character that an XML 1.0 file cannot hold in any spelling
// (control characters other than tab, line feed and carriage return; U+FFFE, U+FFFF;
// lone surrogates); -1 when there is none. A file written with one would not load again.
qsizetype firstCharacterXmlCannotHold(const QString& text);

// "U+0001", for messages.
QString describeCharacterAt(const QString& text, qsizetype position);
