#include "texts/error_text.h"

#include "common/app_error.h"
#include "texts/text_table.h"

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

QString errorText(const AppError& error, const TextTable& texts) {
    if (error.textIndex() < 0) return error.message();
    return withArguments(texts.text(error.textIndex()), error.arguments());
}
