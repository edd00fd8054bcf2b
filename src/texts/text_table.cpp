/*
 * Holds the texts by index. The English defaults are either copied in by loadDefaults or, for an
 * on-demand table, read only while the table is still empty.
 */
#include "texts/text_table.h"

#include "common/english_texts.h"

#include <QFile>

const QStringList& TextTable::englishDefaults() {
    return EnglishTexts::all();
}

void TextTable::loadDefaults() {
    texts_ = englishDefaults();
}

TextTable TextTable::englishOnDemand() {
    TextTable table;
    table.englishOnDemand_ = true;
    return table;
}

QString TextTable::text(int index) const {
    // An empty table that is not on-demand answers a single blank for every index.
    const QStringList& texts = texts_.isEmpty() && englishOnDemand_ ? englishDefaults() : texts_;
    if (index < 0 || index >= texts.size()) return QStringLiteral(" ");
    return texts.at(index);
}

void TextTable::setText(int index, const QString& text) {
    // The defaults are copied before the first write, so every other index keeps its English text.
    if (texts_.isEmpty() && englishOnDemand_) texts_ = englishDefaults();
    if (index >= 0 && index < texts_.size()) texts_[index] = text;
}
