#pragma once

#include "monitor/monitor_rule.h"

#include <QByteArray>
#include <QList>
#include <QString>

class TextTable;

// A test value for a subscribe rule, as it would go out: the rule's template with every
// "$VALUE$" replaced by the value, on the rule's topic with its QoS and retained flag.
struct SendPlan {
    int row = 0;
    QString mnemonic;
    QString topic;
    QByteArray payload;
    int qos = 0;
    bool retained = false;
    QString refusal; // why it cannot be sent; empty when it can
    bool ok() const { return refusal.isEmpty(); }
};

// Refused, with the reason, for a row that is no subscribe rule, a template with bit fields
// (their bits are not a text to fill in), a topic with wildcards, or a QoS other than 0 to 2.
SendPlan planTestValue(const QList<MonitorRule>& rules, int row, const QString& value,
                       const TextTable& texts);

// The outcome of one send.
struct SendResult {
    SendPlan plan;
    qint64 ms = 0; // when it was accepted or failed
    bool sent = false;
    QString reason; // why it failed
};
