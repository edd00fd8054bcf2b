/*
 * Turns recorded monitor events into CSV bytes through writeCsv. Each event becomes a seven-field
 * record that matches monitorCsvHeader. The rule's kind, row and mnemonic are filled only when the
 * event's rule index falls inside the rule list. monitorCsv writes the whole table in one call.
 * monitorCsvStart followed by any number of monitorCsvRecords calls gives the same bytes piece by
 * piece, because each later piece has writeCsv's three-byte start cut off.
 */
#include "monitor/monitor_csv.h"

#include "topics/csv_table.h"

#include <QDateTime>

QString ruleKindWord(RuleKind kind) {
    return kind == RuleKind::Publish ? QStringLiteral("publish") : QStringLiteral("subscribe");
}

QString monitorTime(qint64 ms) {
    // Qt::UTC gives the trailing Z, so exported times are the same whatever the machine's time
    // zone.
    return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC).toString(Qt::ISODateWithMs);
}

QStringList monitorCsvHeader() {
    return {QStringLiteral("time"),     QStringLiteral("kind"),  QStringLiteral("row"),
            QStringLiteral("mnemonic"), QStringLiteral("topic"), QStringLiteral("value"),
            QStringLiteral("reason")};
}

QStringList monitorCsvRecord(const MonitorEvent& e, const QList<MonitorRule>& rules) {
    // An index of -1 (no rule took the topic), or any index outside the list, leaves kind, row and
    // mnemonic empty instead of reading past the list.
    const MonitorRule* rule = e.rule >= 0 && e.rule < rules.size() ? &rules[e.rule] : nullptr;
    // A failed decode leaves the value field empty and puts its text only in the reason field.
    return {monitorTime(e.ms),
            rule ? ruleKindWord(rule->kind) : QString(),
            rule ? QString::number(rule->row) : QString(),
            rule ? rule->mnemonic : QString(),
            e.topic,
            e.decoded.ok() ? e.decoded.text : QString(),
            e.decoded.reason};
}

QByteArray monitorCsv(const QList<MonitorEvent>& events, const QList<MonitorRule>& rules) {
    QList<QStringList> records;
    records.reserve(events.size() + 1);
    records.append(monitorCsvHeader());
    for (const MonitorEvent& e : events)
        records.append(monitorCsvRecord(e, rules));
    return writeCsv(records);
}

QByteArray monitorCsvStart() {
    return writeCsv({monitorCsvHeader()});
}

QByteArray monitorCsvRecords(const QList<MonitorEvent>& events, const QList<MonitorRule>& rules) {
    QList<QStringList> records;
    records.reserve(events.size());
    for (const MonitorEvent& e : events)
        records.append(monitorCsvRecord(e, rules));
    return writeCsv(records).sliced(3); // without the byte-order mark (3 bytes) of its start
}
