#pragma once

#include "monitor/payload_decoder.h"
#include "topics/topic_table.h"

#include <QList>
#include <QString>

enum class RuleKind { Publish, Subscribe };

// One rule as the monitor watches it: where it stands, what its messages look like.
struct MonitorRule {
    RuleKind kind = RuleKind::Publish;
    int row = 0;   // its row number in its table, from 1
    int index = 0; // its place in its list, from 0 (the byte map's rule number)
    QString mnemonic;
    QString topic;        // as the converter takes it: line breaks removed
    QString templateText; // as the converter sends (publish) or expects it (subscribe)
    DecodeRule decode;
    int qos = -1; // -1 when the rule's QoS is not 0, 1 or 2
    bool retained = false;
};

// Every rule of both lists, each list up to its first blank topic: publish rules first.
// A missing (empty) template is "$VALUE$"; publish templates lose their line breaks
// unless the table allows them, as the converter sends them.
QList<MonitorRule> monitorRules(const TopicTable& table, const TopicRowNumbers& rows = {});

// The rule of a kind and row, or nullptr.
const MonitorRule* findRule(const QList<MonitorRule>& rules, RuleKind kind, int row);
