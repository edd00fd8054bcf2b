/*
 * Implements MQTT matching on level lists split at "/": topicMatchesFilter tests one name,
 * filterCovers decides whether one filter takes in all that another does, and coveringFilters uses
 * filterCovers to drop each filter that another already covers. prefixFilter derives a subtree
 * filter from a topic.
 */
#include "monitor/topic_filter.h"

#include <QSet>

namespace {

QList<QStringView> levelsOf(QStringView text) {
    // Empty levels are kept: "a//b" gives three levels and "/a" begins with an empty one, and they
    // are compared like any other level.
    return text.split(QLatin1Char('/'));
}

} // namespace

bool topicMatchesFilter(QStringView topic, QStringView filter) {
    if (topic.startsWith(QLatin1Char('$')) &&
        (filter.startsWith(QLatin1Char('+')) || filter.startsWith(QLatin1Char('#'))))
        return false;
    const QList<QStringView> t = levelsOf(topic);
    const QList<QStringView> f = levelsOf(filter);
    for (qsizetype i = 0; i < f.size(); ++i) {
        if (f[i] == QLatin1String("#")) return i == f.size() - 1; // "a/#" matches "a" too
        if (i >= t.size()) return false;
        if (f[i] != QLatin1String("+") && f[i] != t[i]) return false;
    }
    // Without a "#", both need the same number of levels: "a/+" does not match "a/b/c".
    return t.size() == f.size();
}

bool filterCovers(QStringView outer, QStringView inner) {
    if (outer == inner) return true;
    // The usual filters, without "+", are settled on the text alone.
    if (!outer.contains(QLatin1Char('+'))) {
        if (!outer.contains(QLatin1Char('#'))) return false;
        if (outer == QLatin1String("#")) return !inner.startsWith(QLatin1Char('$'));
        // With "a/#", inner "a", "a/b" and "a/+/c" are covered but "ab" is not, since the text
        // after the parent must begin with "/".
        if (outer.endsWith(QLatin1String("/#")) &&
            outer.indexOf(QLatin1Char('#')) == outer.size() - 1) {
            const QStringView parent = outer.first(outer.size() - 2);
            return inner == parent || (inner.startsWith(parent) && inner.size() > parent.size() &&
                                       inner[parent.size()] == QLatin1Char('/'));
        }
    }
    const QList<QStringView> o = levelsOf(outer);
    const QList<QStringView> n = levelsOf(inner);
    // "$" topics are reached only by a filter that names their first level.
    if (inner.startsWith(QLatin1Char('$')) &&
        (outer.startsWith(QLatin1Char('+')) || outer.startsWith(QLatin1Char('#'))))
        return false;
    for (qsizetype i = 0; i < o.size(); ++i) {
        if (o[i] == QLatin1String("#")) return i == o.size() - 1;
        if (i >= n.size()) return false;
        // An inner "#" takes in deeper levels than any single outer level, so only an outer "#" at
        // this point covers it.
        if (n[i] == QLatin1String("#")) return false;
        if (o[i] == QLatin1String("+")) continue;
        // An inner "+" stands for any level, which a named outer level does not cover.
        if (n[i] == QLatin1String("+") || o[i] != n[i]) return false;
    }
    return o.size() == n.size();
}

QString prefixFilter(const QString& topic) {
    const qsizetype slash = topic.lastIndexOf(QLatin1Char('/'));
    if (slash < 0) return topic;
    if (topic.endsWith(QLatin1String("/#"))) return topic;
    return topic.left(slash) + QStringLiteral("/#");
}

QList<QString> coveringFilters(const QList<QString>& filters) {
    // Duplicates are dropped first, or two equal filters would each cover the other and both be
    // left out.
    QList<QString> unique;
    QSet<QString> seen;
    for (const QString& f : filters)
        if (!seen.contains(f)) {
            seen.insert(f);
            unique.append(f);
        }
    QList<QString> kept;
    for (qsizetype i = 0; i < unique.size(); ++i) {
        bool covered = false;
        for (qsizetype j = 0; j < unique.size() && !covered; ++j)
            covered = i != j && filterCovers(unique[j], unique[i]);
        if (!covered) kept.append(unique[i]);
    }
    return kept;
}
