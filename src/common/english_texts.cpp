#include "common/english_texts.h"

#include <QFile>

// The static library's resources must be registered by hand.
static void initTextResources() {
    Q_INIT_RESOURCE(texts);
}

namespace {

// Each line of texts_en.txt is: index, a tab, the text in double quotes (so that
// leading and trailing blanks stay visible). Indexes not listed hold a single blank.
QStringList readEnglishTexts() {
    initTextResources();
    QStringList texts(EnglishTexts::Size, QStringLiteral(" "));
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
        if (!ok || index < 0 || index >= EnglishTexts::Size || text.size() < 2 ||
            !text.startsWith(QLatin1Char('"')) || !text.endsWith(QLatin1Char('"')))
            continue;
        texts[index] = text.mid(1, text.size() - 2).toString();
    }
    return texts;
}

} // namespace

namespace EnglishTexts {

const QStringList& all() {
    static const QStringList texts = readEnglishTexts();
    return texts;
}

QString text(int index) {
    const QStringList& texts = all();
    return index >= 0 && index < texts.size() ? texts.at(index) : QStringLiteral(" ");
}

} // namespace EnglishTexts
