#pragma once

#include "monitor/monitor_rule.h"

#include <QList>
#include <QString>

class MonitorStore;

// What a monitor run showed of each rule, for the hand-over report.
struct CommissioningEntry {
    RuleKind kind = RuleKind::Publish;
    int row = 0;
    QString mnemonic;
    QString topic;
    qint64 lastMs = -1; // arrival of the last message, milliseconds since the epoch
    QString lastValue;  // its value as shown, empty when it did not decode
    QString lastReason; // why it did not decode
    qint64 count = 0;
};

struct CommissioningRecord {
    QList<CommissioningEntry> seen;      // rules with at least one message, in rule order
    QList<CommissioningEntry> neverSeen; // watched rules without any
};

// The record of the store's run so far; rules the run did not watch (subscribe rules when
// they were not asked for) are in neither list.
CommissioningRecord commissioningRecord(const MonitorStore& store);
