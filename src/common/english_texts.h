#pragma once

#include <QStringList>

// The English texts of the text table (texts_en.txt, compiled in), read once on first use.
// They live here, below every other library, so that an error thrown anywhere can carry its
// entry of the table and still have an English wording.
namespace EnglishTexts {

// Entries 0 to Size - 1; an index without a text holds a single blank.
inline constexpr int Size = 8000;

const QStringList& all();
// Entry index; a single blank outside the table.
QString text(int index);

} // namespace EnglishTexts
