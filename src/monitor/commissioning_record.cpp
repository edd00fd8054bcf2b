/*
 * Builds the hand-over record from one snapshot taken now, copying each watched rule's name,
 * topic, last message and count into a list, in rule order.
 */
#include "monitor/commissioning_record.h"

#include "monitor/monitor_store.h"

#include <QDateTime>

CommissioningRecord commissioningRecord(const MonitorStore& store) {
    const MonitorSnapshot snap = store.snapshot(QDateTime::currentMSecsSinceEpoch());
    CommissioningRecord record;
    for (qsizetype i = 0; i < store.rules().size(); ++i) {
        if (!store.router().watches(static_cast<int>(i))) continue;
        const MonitorRule& r = store.rules()[i];
        const RuleStats& s = snap.rules[i];
        CommissioningEntry e;
        e.kind = r.kind;
        e.row = r.row;
        e.mnemonic = r.mnemonic;
        e.topic = r.topic;
        e.lastMs = s.lastMs;
        e.lastValue = s.lastValue;
        e.lastReason = s.lastReason;
        // A negative lastMs means no message arrived, so the entry goes to neverSeen.
        e.count = s.count;
        (s.lastMs < 0 ? record.neverSeen : record.seen).append(e);
    }
    return record;
}
