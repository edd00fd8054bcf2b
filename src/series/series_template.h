#pragma once

#include "common/file_group_writer.h"
#include "params/comm_params.h"
#include "topics/topic_table.h"

#include <QList>
#include <QString>

class TextTable;

// The configuration a series is made from, read once (under its lock) before any row.
struct SeriesTemplate {
    QString dir; // resolved
    CommParams params;
    TopicTable topics;
    bool hasTopicFile = false;
    // The files of its Certificates folder, which every configuration of the series gets.
    QList<FileToWrite> certificates;
};

// Throws AppError naming the file that cannot be read, or a certificate entry that is a link
// or no plain file.
SeriesTemplate readSeriesTemplate(const QString& dir);

// One placeholder in the template and where it stands ("ParGen.xml MQTT_Server_URL",
// "MQTT_Publish row 2 Topic"), for the message about a placeholder without a column.
struct PlaceholderUse {
    QString placeholder;
    QString where;
};
QList<PlaceholderUse> placeholderUses(const SeriesTemplate& series);

// The rule fields placeholders are replaced in: topic, template and mnemonic.
template <class Rule> QList<QString Rule::*> placeholderFields() {
    return {&Rule::topic, &Rule::templateText, &Rule::mnemonic};
}
