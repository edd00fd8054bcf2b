/*
 * Finds the first UTF-16 unit that XML 1.0 cannot carry, and formats one unit as a "U+" code for
 * messages.
 */
#include "common/xml_characters.h"

qsizetype firstCharacterXmlCannotHold(const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r') return i;
        if (c == 0xFFFE || c == 0xFFFF) return i;
        // A high surrogate passes only with a low one right after it, and the pair is skipped
        // whole. Any low surrogate reaching the next check is therefore unpaired.
        if (QChar::isHighSurrogate(c)) {
            if (i + 1 < text.size() && QChar::isLowSurrogate(text.at(i + 1).unicode())) {
                ++i;
                continue;
            }
            return i;
        }
        if (QChar::isLowSurrogate(c)) return i;
    }
    return -1;
}

QString describeCharacterAt(const QString& text, qsizetype position) {
    return QStringLiteral("U+%1")
        .arg(text.at(position).unicode(), 4, 16, QLatin1Char('0'))
        .toUpper();
}
