#include "series/series_placeholders.h"

#include <QRegularExpression>

namespace {

const QRegularExpression& placeholderPattern() {
    static const QRegularExpression pattern(QStringLiteral("\\{([A-Za-z_][A-Za-z0-9_]*)\\}"));
    return pattern;
}

} // namespace

QStringList placeholdersIn(const QString& text) {
    QStringList names;
    if (!text.contains(QLatin1Char('{'))) return names;
    for (const QRegularExpressionMatch& match : placeholderPattern().globalMatch(text)) {
        const QString name = match.captured(1);
        if (!names.contains(name)) names.append(name);
    }
    return names;
}

QString withPlaceholdersReplaced(const QString& text, const QHash<QString, QString>& values) {
    if (!text.contains(QLatin1Char('{'))) return text;
    QString result;
    qsizetype done = 0;
    for (const QRegularExpressionMatch& match : placeholderPattern().globalMatch(text)) {
        const auto value = values.constFind(match.captured(1));
        if (value == values.constEnd()) continue;
        result += QStringView(text).mid(done, match.capturedStart() - done);
        result += *value;
        done = match.capturedEnd();
    }
    result += QStringView(text).mid(done);
    return result;
}
