#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// What differs between two configurations: the values of ParGen.xml and the rules of
// MQTT_Set_Topic.xml. Secrets (passwords, key passwords, PINs) are compared but their
// values are never carried.

struct ParamDifference {
    QString name; // the element name in ParGen.xml
    QString left;
    QString right;
    bool secret = false; // left and right are empty: only the fact is shown
};

struct RuleDifference {
    enum class Change { Added, Removed, Changed };
    Change change;
    QString table; // "MQTT_Publish" or "MQTT_Subscribe"
    int row;       // 1-based
    QString field; // the attribute; "Topic" for an added or removed rule
    QString left;
    QString right;
};

struct ConfigurationDiff {
    QList<ParamDifference> params;
    QList<RuleDifference> rules;
    bool isEmpty() const { return params.isEmpty() && rules.isEmpty(); }
};

// Compares the configurations in leftDir and rightDir. Each list of rules ends at its
// first blank topic and at the editor's row count, as the editor shows it. Throws AppError
// when a configuration file cannot be read.
ConfigurationDiff compareConfigurations(const QString& leftDir, const QString& rightDir);

class CommParams;
struct TopicTable;
// The same for two configurations already read.
ConfigurationDiff compareContents(const CommParams& left, const TopicTable& leftTopics,
                                  const CommParams& right, const TopicTable& rightTopics);

// One line per difference, in the command-line tool's form:
//   MQTT_Server_URL: "a" -> "b"
//   MQTT_Password: (differs)
//   MQTT_Publish row 3: added "plant/x"
//   MQTT_Publish row 2 Template: "a" -> "b"
QStringList diffLines(const ConfigurationDiff& diff);
