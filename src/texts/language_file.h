#pragma once

#include "texts/text_table.h"

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <optional>

// The pieces of loadLanguageFile, for callers that read the file themselves and want to
// report a file that cannot be read (the command-line tool).

// The text of a language file: a byte-order mark selects UTF-8, UTF-16 LE or UTF-16 BE;
// without one the bytes are in the system's 8-bit code page (Windows' ANSI code page on
// Windows, Windows-1252 elsewhere). A NUL character ends the text. `valid` (when given) is
// false when the mark names an encoding the bytes do not follow: not the file it claims to be.
QString decodeLanguageBytes(const QByteArray& bytes, bool* valid = nullptr);

// Applies the lines of a language file's text to the table, in file order.
void applyLanguageText(TextTable& table, const QString& text);

// One line of a language file: the index it sets and the text, or nothing when the line
// is skipped (not "STR<n> = <value>", an index outside 0..5099, or no value).
struct LanguageLine {
    int index;
    QString text;
};
std::optional<LanguageLine> parseLanguageLine(QStringView line);
