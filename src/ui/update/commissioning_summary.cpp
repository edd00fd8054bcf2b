/*
 * Turns a commissioning record into display lines: each entry of the seen and never-seen lists
 * becomes one line, in the same order, through lineOf.
 */
#include "ui/update/commissioning_summary.h"

namespace {

CommissioningLine lineOf(const CommissioningEntry& entry) {
    CommissioningLine line;
    // The tables' names read the same in every language.
    line.list = entry.kind == RuleKind::Publish ? QStringLiteral("MQTT Publish")
                                                : QStringLiteral("MQTT Subscribe");
    line.row = entry.row;
    line.mnemonic = entry.mnemonic;
    line.topic = entry.topic;
    // When no value arrived, the last reason is shown in its place.
    line.value = entry.lastValue.isEmpty() ? entry.lastReason : entry.lastValue;
    // A negative time means nothing was received; the received time is then left unset.
    if (entry.lastMs >= 0) line.received = QDateTime::fromMSecsSinceEpoch(entry.lastMs);
    line.count = entry.count;
    return line;
}

} // namespace

CommissioningSummary commissioningSummary(const CommissioningRecord& record) {
    CommissioningSummary summary;
    for (const CommissioningEntry& entry : record.seen)
        summary.seen.append(lineOf(entry));
    for (const CommissioningEntry& entry : record.neverSeen)
        summary.neverSeen.append(lineOf(entry));
    return summary;
}
