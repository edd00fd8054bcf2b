#pragma once

#include "topics/topic_table.h"

#include <QByteArray>
#include <QString>

// MQTT_Set_Topic.xml as one read gives it, for every consumer: the topic editor, the checks,
// the image builder, the broker test, the byte map, CSV, the comparison and the report.
//
// The blank-row rule: a row whose cells are all empty or blank (check boxes aside; a missing
// attribute counts as empty) is skipped wherever it stands, so a file with empty rows means
// what the same file without them means. Every other row is a rule, one with a blank topic
// too: the checks and the image builder refuse it, naming the table and the row.
//
// Reading rules: the first node is the root; every child element of MQTT_Publish (and of
// MQTT_Subscribe), in document order and whatever its name, is the next row; a missing
// attribute takes its load default. The file is read without following a link.
struct TopicFile {
    bool present = false;
    TopicTable table;
    // Each rule's row number in its list in the file (1 for the list's first row).
    TopicRowNumbers rows;
};

// Throws AppError when the bytes are not well-formed XML (file, line, column), when the root
// holds no MQTT_Publish or no MQTT_Subscribe, or when a rule lacks Topic, Retained, QoS or
// Mnemonic (file, list, row number, attribute).
TopicFile parseTopicFile(QByteArray bytes, const QString& pathForMessages);

// Without a file: two empty lists and the option off. A link is an error naming it.
TopicFile readTopicFile(const QString& path);

// The rows the rules of a table take in the file saveTopicTable writes: 1, 2, 3...
TopicRowNumbers consecutiveRows(const TopicTable& table);
