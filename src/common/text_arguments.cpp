/*
 * One left-to-right pass: "%n" with n from 1 to 9 is replaced only when that argument exists, so
 * with one argument "%1%2" becomes the argument followed by "%2".
 */
#include "common/text_arguments.h"

QString withArguments(const QString& text, const QStringList& arguments) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'%' && i + 1 < text.size() && text.at(i + 1) >= u'1' && text.at(i + 1) <= u'9') {
            const qsizetype n = text.at(i + 1).unicode() - u'1';
            if (n < arguments.size()) {
                out += arguments.at(n);
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}
