#pragma once

#include <QList>
#include <QString>
#include <QStringView>

// MQTT topic names and filters (MQTT 3.1.1, 4.7): levels split at "/", "+" stands for one
// whole level, "#" (alone, last) for its parent level and every level below, and a filter
// beginning with a wildcard does not match a topic name beginning with "$".

// Whether the topic name matches the filter.
bool topicMatchesFilter(QStringView topic, QStringView filter);

// Whether every topic name that `inner` matches is matched by `outer` too.
bool filterCovers(QStringView outer, QStringView inner);

// The filter of the topics beside and below a rule's topic: its parent levels and "#"
// ("plant/line1/temp" gives "plant/line1/#"); a one-level topic is its own prefix.
QString prefixFilter(const QString& topic);

// The fewest filters that together match every topic the given filters match: each filter
// covered by another one is left out, duplicates once. Order is kept.
QList<QString> coveringFilters(const QList<QString>& filters);
