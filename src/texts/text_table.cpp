#include "texts/text_table.h"

#include <QFile>

// The static library's resources must be registered by hand.
static void initTextResources() {
    Q_INIT_RESOURCE(texts);
}

namespace {

// Each line of texts_en.txt is: index, a tab, the text in double quotes (so that
// leading and trailing blanks stay visible). Indexes not listed hold a single blank.
struct EnglishTexts {
    QStringList table = QStringList(TextTable::Size, QStringLiteral(" "));
    QStringList own =
        QStringList(TextTable::OwnTextsEnd - TextTable::OwnTextsFirst, QStringLiteral(" "));
};

EnglishTexts readEnglishTexts() {
    initTextResources();
    EnglishTexts texts;
    QFile file(QStringLiteral(":/texts/texts_en.txt"));
    if (!file.open(QIODevice::ReadOnly)) return texts;
    const QString all = QString::fromUtf8(file.readAll());
    // Views into the one decoded text: only the texts themselves are copied.
    for (const QStringView line : QStringView(all).tokenize(QLatin1Char('\n'))) {
        const qsizetype tab = line.indexOf(QLatin1Char('\t'));
        if (tab <= 0) continue;
        bool ok = false;
        const int index = line.left(tab).toInt(&ok);
        QStringView text = line.mid(tab + 1);
        if (text.endsWith(QLatin1Char('\r'))) text.chop(1);
        if (!ok || index < 0 || index >= TextTable::OwnTextsEnd || text.size() < 2 ||
            !text.startsWith(QLatin1Char('"')) || !text.endsWith(QLatin1Char('"')))
            continue;
        if (index < TextTable::Size)
            texts.table[index] = text.mid(1, text.size() - 2).toString();
        else if (index >= TextTable::OwnTextsFirst)
            texts.own[index - TextTable::OwnTextsFirst] = text.mid(1, text.size() - 2).toString();
    }
    return texts;
}

const EnglishTexts& englishTexts() {
    static const EnglishTexts texts = readEnglishTexts();
    return texts;
}

bool isOwnText(int index) {
    return index >= TextTable::OwnTextsFirst && index < TextTable::OwnTextsEnd;
}

} // namespace

const QStringList& TextTable::englishDefaults() {
    return englishTexts().table;
}

const QStringList& TextTable::englishOwnTexts() {
    return englishTexts().own;
}

void TextTable::loadDefaults() {
    texts_ = englishDefaults();
    ownTexts_ = englishOwnTexts();
}

TextTable TextTable::englishOnDemand() {
    TextTable table;
    table.englishOnDemand_ = true;
    return table;
}

QString TextTable::text(int index) const {
    if (isOwnText(index)) {
        const QStringList& own = ownTexts_.isEmpty() ? englishOwnTexts() : ownTexts_;
        return own.at(index - OwnTextsFirst);
    }
    const QStringList& texts = texts_.isEmpty() && englishOnDemand_ ? englishDefaults() : texts_;
    if (index < 0 || index >= texts.size()) return QStringLiteral(" ");
    return texts.at(index);
}

void TextTable::setText(int index, const QString& text) {
    if (isOwnText(index)) {
        if (ownTexts_.isEmpty()) ownTexts_ = englishOwnTexts();
        ownTexts_[index - OwnTextsFirst] = text;
        return;
    }
    if (texts_.isEmpty() && englishOnDemand_) texts_ = englishDefaults();
    if (index >= 0 && index < texts_.size()) texts_[index] = text;
}
