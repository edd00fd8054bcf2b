#pragma once

#include "topics/topic_file_walk.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QString>
#include <vector>

// A row a fast pass over MQTT_Set_Topic.xml found, kept until the whole file proved fine.
struct CollectedRow {
    bool publish;
    int number;
    qint64 line;
    qint64 column;
    // Where its names (the element's, then one per attribute) start in collectedRowNames.
    std::size_t names;
    quint16 attributes;
    // Where its attribute values (UTF-8, each ended by a NUL byte) start in collectedValues.
    qsizetype values;
};

// What a fast pass (the strict scan, libxml2's) collects before any row is handed over:
// TopicFileReader hands the rows over only once the pass read the whole file, so a pass that
// gives up hands over nothing.
class CollectedRows {
public:
    TopicFileOutline collectedOutline;
    std::vector<CollectedRow> collectedRows;
    // Rows repeat the same few names: each is kept once, rows hold indexes.
    QList<QString> collectedNames;
    std::vector<quint16> collectedRowNames;
    QByteArray collectedValues;

protected:
    explicit CollectedRows(qsizetype start) : scanned_(start) {}

    // Adds the index of name (UTF-8) to collectedRowNames; expected is where the previous row held
    // the name at the same place, the usual case. False when there are too many names.
    bool addName(QByteArrayView name, std::size_t expected);

    // Moves the line and column on to byte end of data, counted as Qt's reader counts: lines
    // end at LF, CR LF or CR; columns are UTF-16 units after the line's start (a byte-order
    // mark not counted). False when end lies before the place reached.
    bool advanceTo(const QByteArray& data, qsizetype end);
    qint64 line() const { return line_; }
    qint64 column() const { return column_; }

private:
    QList<QByteArray> namesUtf8_;
    QHash<QByteArray, quint16> nameIndex_;
    qsizetype scanned_; // the place reached, a byte of the file
    qint64 line_ = 1;
    qint64 column_ = 0;
    bool afterCr_ = false;
};
