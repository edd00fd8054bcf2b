#pragma once

#include "monitor/monitor_rule.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>

// Which rules a received topic belongs to, and what to subscribe to. Publish rules are
// matched by their topic name; subscribe rules (when watched) as MQTT filters, wildcards
// included. The subscriptions cover every watched rule's topic and the topics beside and
// below it (its prefix), so messages there that no rule takes are seen too.
class MessageRouter {
public:
    MessageRouter(const QList<MonitorRule>& rules, bool watchSubscribeRules);

    // The indexes (into the rule list) of the rules whose topic matches, in rule order.
    QList<int> rulesFor(const QString& topic) const;
    // The rules that name the topic (UTF-8) as it stands: rulesFor() when no watched rule
    // has a wildcard. Nothing is copied or converted.
    QList<int> rulesNamed(QByteArrayView topicUtf8) const;
    bool hasWildcards() const { return !wildcard_.isEmpty(); }
    // The rules not watched (subscribe rules, when they are not) whose topic matches: a
    // message that comes on such a topic anyway, under a watched rule's prefix (a test value
    // sent to it), is still that rule's, not one that no rule takes.
    QList<int> unwatchedRulesFor(const QString& topic) const;
    // The filters to subscribe to, each with the highest QoS of the rules under it.
    const QList<QPair<QString, int>>& subscriptions() const { return subscriptions_; }
    bool watches(int rule) const;

private:
    QHash<QString, QList<int>> exact_;
    QHash<QByteArray, QList<int>> exactUtf8_; // the same, by the topics' bytes
    QList<int> wildcard_;                     // subscribe rules whose topic holds "+" or "#"
    QList<int> unwatched_;
    QList<QPair<QString, int>> subscriptions_;
    QList<bool> watched_;
    const QList<MonitorRule>& rules_;
};
