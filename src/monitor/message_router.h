#pragma once

#include "monitor/monitor_rule.h"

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
    // The filters to subscribe to, each with the highest QoS of the rules under it.
    const QList<QPair<QString, int>>& subscriptions() const { return subscriptions_; }
    bool watches(int rule) const;

private:
    QHash<QString, QList<int>> exact_;
    QList<int> wildcard_; // subscribe rules whose topic holds "+" or "#"
    QList<QPair<QString, int>> subscriptions_;
    QList<bool> watched_;
    const QList<MonitorRule>& rules_;
};
