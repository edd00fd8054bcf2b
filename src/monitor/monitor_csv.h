#pragma once

#include "monitor/monitor_store.h"

#include <QByteArray>
#include <QList>
#include <QStringList>

// The received messages as CSV (the table format of the rule export): a header, then one
// record per message: time (UTC, ISO 8601 with milliseconds), kind (publish, subscribe or
// empty when no rule takes the topic), row, mnemonic, topic, value (the payload of a
// message no rule takes), reason.
QByteArray monitorCsv(const QList<MonitorEvent>& events, const QList<MonitorRule>& rules);
// The same file in pieces, as it grows: its start (byte-order mark and header), then the
// records of messages as they come; the pieces in order are monitorCsv's bytes.
QByteArray monitorCsvStart();
QByteArray monitorCsvRecords(const QList<MonitorEvent>& events, const QList<MonitorRule>& rules);
QStringList monitorCsvHeader();
QStringList monitorCsvRecord(const MonitorEvent& event, const QList<MonitorRule>& rules);

// The words of the command line and the export for a rule's kind.
QString ruleKindWord(RuleKind kind);
// Milliseconds since the epoch as "2026-05-04T10:11:12.345Z".
QString monitorTime(qint64 ms);
