#pragma once

#include <QByteArray>
#include <QString>

// Windows-1252, the 8-bit code page of Western European Windows: Latin-1 except for
// 0x80..0x9F, which hold typographic characters. The five bytes the code page leaves
// undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the code point of the same value,
// as Windows itself does.
QString fromWindows1252(const QByteArray& bytes);
