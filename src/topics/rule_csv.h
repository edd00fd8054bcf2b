#pragma once

#include "topics/topic_checks.h"
#include "topics/topic_table.h"

#include <QByteArray>
#include <QString>

class TextTable;

// The rule tables as spreadsheets: one CSV file per list, a header row of the attribute
// names of MQTT_Set_Topic.xml, one record per rule with every field as it stands.

enum class RuleList { Publish, Subscribe };

// The largest CSV file an import reads: eight times what the device's MQTT image (512 KiB)
// can carry of a whole table, and small enough that an import stays under 64 MiB of memory
// whatever the file holds. Larger files are refused before they are read.
constexpr qint64 MaxRuleCsvBytes = 4 * 1024 * 1024;

// The CSV file of one list (writeCsv): the header in file order, then every rule but the
// empty ones, carried fields included.
QByteArray rulesCsv(const TopicTable& table, RuleList list);

// The table with one list replaced by (or, with append, extended by) the rules of a CSV
// file (readCsv). Columns may come in any order; a missing column leaves its field empty,
// an unknown one is refused by name; empty records are skipped. The file is read within
// bounds whatever it holds: reading stops at the first record past TopicEditorRows rules,
// at a field longer than MaxTopicFieldChars and at a record of too many fields. A value of
// a drop-down or check-box column must be one the editor offers (QoS 0, 1, 2; the data
// types; Y or N), blanks and letter case aside. A file without rules is refused. The result
// must pass the topic checks with these byte counts and hold at most TopicEditorRows rules.
// Throws AppError naming the CSV line and column (and the column's name) of the first
// problem; the table given stays as it was.
TopicTable importRulesCsv(const TopicTable& current, RuleList list, const QByteArray& csv,
                          bool append, const TopicByteCounts& bytes, const TextTable& texts,
                          const QString& nameForMessages);
