#pragma once

#include "topics/topic_file_walk.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QString>
#include <vector>

// A row the pass over MQTT_Set_Topic.xml found, kept until the pass ends.
struct CollectedRow {
    bool publish;
    int number;
    // Where its start tag ends in the file: its line and column are counted from it only
    // when asked for.
    qsizetype tagEnd;
    // Where its names (the element's, then one per attribute) start in collectedRowNames.
    std::size_t names;
    quint16 attributes;
    // Where its attribute values (UTF-8, each ended by a NUL byte) start in collectedValues.
    qsizetype values;
};

// What the pass collects before any row is handed over: TopicFileReader hands the rows over
// once libxml2 has read the file or stopped at its first fault, the rows then counted in the
// text it read.
class CollectedRows {
public:
    TopicFileOutline collectedOutline;
    std::vector<CollectedRow> collectedRows;
    // Rows repeat the same few names: each is kept once, rows hold indexes.
    QList<QString> collectedNames;
    std::vector<quint16> collectedRowNames;
    QByteArray collectedValues;

protected:
    explicit CollectedRows(qsizetype start) : lastTagEnd_(start) {}

    // Adds the index of name (UTF-8) to collectedRowNames; expected is where the previous row held
    // the name at the same place, the usual case. False when there are too many names.
    bool addName(QByteArrayView name, std::size_t expected);

    // Notes where a row's start tag ends; false when that lies before the last one noted or
    // past the data (a pass that is not where it should be).
    bool noteTagEnd(const QByteArray& data, qsizetype end);

private:
    QList<QByteArray> namesUtf8_;
    QHash<QByteArray, quint16> nameIndex_;
    qsizetype lastTagEnd_;
};
