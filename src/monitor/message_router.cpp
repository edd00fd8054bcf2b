/*
 * Indexes the rules once: unwatched subscribe rules, watched wildcard subscribe rules, and the
 * rest by exact topic, both as text and as UTF-8 bytes. Lookups then read only these indexes and
 * the rule list held by reference, which must outlive the router.
 */
#include "monitor/message_router.h"

#include "monitor/topic_filter.h"

#include <algorithm>

namespace {

bool hasWildcard(const QString& topic) {
    return topic.contains(QLatin1Char('+')) || topic.contains(QLatin1Char('#'));
}

} // namespace

MessageRouter::MessageRouter(const QList<MonitorRule>& rules, bool watchSubscribeRules)
    : rules_(rules) {
    QList<QString> prefixes;
    for (qsizetype i = 0; i < rules.size(); ++i) {
        const MonitorRule& r = rules[i];
        // Publish rules are always watched; subscribe rules only when watchSubscribeRules is set.
        const bool watched = r.kind == RuleKind::Publish || watchSubscribeRules;
        watched_.append(watched);
        if (!watched) {
            unwatched_.append(static_cast<int>(i));
            continue;
        }
        if (r.kind == RuleKind::Subscribe && hasWildcard(r.topic))
            wildcard_.append(static_cast<int>(i));
        else {
            exact_[r.topic].append(static_cast<int>(i));
            exactUtf8_[r.topic.toUtf8()].append(static_cast<int>(i));
        }
        prefixes.append(prefixFilter(r.topic));
    }
    // Each covering filter takes the highest QoS of the watched rules it covers; for example,
    // rules at QoS 0 and 1 under one filter give 1.
    for (const QString& filter : coveringFilters(prefixes)) {
        int qos = 0;
        for (qsizetype i = 0; i < rules.size(); ++i)
            if (watched_[i] && filterCovers(filter, rules[i].topic))
                qos = std::max(qos, rules[i].qos);
        subscriptions_.append({filter, qos});
    }
}

bool MessageRouter::watches(int rule) const {
    return rule >= 0 && rule < watched_.size() && watched_[rule];
}

QList<int> MessageRouter::rulesFor(const QString& topic) const {
    QList<int> found = exact_.value(topic);
    bool added = false;
    for (int i : wildcard_)
        if (topicMatchesFilter(topic, rules_[i].topic)) {
            found.append(i);
            added = true;
        }
    // Exact hits are already in rule order; a sort is needed only when wildcard hits were appended
    // after them.
    if (added) std::sort(found.begin(), found.end());
    return found;
}

QList<int> MessageRouter::rulesNamed(QByteArrayView topicUtf8) const {
    // fromRawData wraps the bytes without copying them for the lookup.
    return exactUtf8_.value(
        QByteArray::fromRawData(topicUtf8.data(), static_cast<qsizetype>(topicUtf8.size())));
}

QList<int> MessageRouter::unwatchedRulesFor(const QString& topic) const {
    QList<int> found;
    for (int i : unwatched_)
        if (topicMatchesFilter(topic, rules_[i].topic)) found.append(i);
    return found;
}
