/*
 * Finds "{Name}" placeholders by scanning the text by hand. nextPlaceholder looks at each '{' in
 * turn and accepts it only when a name start follows, then a run of name characters, then '}'.
 * placeholdersIn collects the distinct names in the order they appear. withPlaceholdersReplaced
 * copies the text between placeholders and puts in the values of the names it knows.
 */
#include "series/series_placeholders.h"

namespace {

bool isNameStart(QChar c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_';
}

bool isNameChar(QChar c) {
    return isNameStart(c) || (c >= u'0' && c <= u'9');
}

// The next "{Name}" at or after from: its start and its end (past the brace), or start -1.
// Scanned by hand: a series fills every field of every rule of every row.
struct Placeholder {
    qsizetype start = -1;
    qsizetype end = -1;
};

// For "{{A}" the brace at 0 is followed by '{', so it is skipped, and the brace at 1 gives {1, 4}.
// "{a b}" fails at the space, and the scan resumes at the next '{'.
Placeholder nextPlaceholder(QStringView text, qsizetype from) {
    for (qsizetype open = text.indexOf(u'{', from); open >= 0;
         open = text.indexOf(u'{', open + 1)) {
        qsizetype at = open + 1;
        if (at >= text.size() || !isNameStart(text[at])) continue;
        while (at < text.size() && isNameChar(text[at]))
            ++at;
        if (at < text.size() && text[at] == u'}') return {open, at + 1};
    }
    return {};
}

QString nameOf(QStringView text, const Placeholder& found) {
    // The name lies between the two braces, so "{Ab}" with start 0 and end 4 gives mid(1, 2).
    return text.mid(found.start + 1, found.end - found.start - 2).toString();
}

} // namespace

QStringList placeholdersIn(const QString& text) {
    QStringList names;
    for (Placeholder found = nextPlaceholder(text, 0); found.start >= 0;
         found = nextPlaceholder(text, found.end)) {
        const QString name = nameOf(text, found);
        if (!names.contains(name)) names.append(name);
    }
    return names;
}

QString withPlaceholdersReplaced(const QString& text, const QHash<QString, QString>& values) {
    Placeholder found = nextPlaceholder(text, 0);
    // Text with no placeholder is returned as it is, without building a new string.
    if (found.start < 0) return text;
    QString result;
    qsizetype done = 0;
    for (; found.start >= 0; found = nextPlaceholder(text, found.end)) {
        const auto value = values.constFind(nameOf(text, found));
        // An unknown name leaves done where it was, so the placeholder is copied with the span
        // that follows it.
        if (value == values.constEnd()) continue;
        result += QStringView(text).mid(done, found.start - done);
        result += *value;
        done = found.end;
    }
    result += QStringView(text).mid(done);
    return result;
}
