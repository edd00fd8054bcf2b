#pragma once

#include "topics/topic_table.h"

#include <QLatin1StringView>
#include <QList>
#include <QStringView>
#include <optional>

// The one reading of a rule's fields. A rule keeps its fields as the text that was typed or
// loaded, so that a file is written back as it was; everything that acts on a field's value
// (the checks, the byte map, placement, the image, compare, the report, the monitor) reads it
// through the functions here, and so all of them agree on what a text means.

// The data types the device knows.
enum class RuleDataType { Int, SInt, Float, String, Base64 };

// One data type: the spelling the editor offers and the code the image stores.
struct DataTypeName {
    RuleDataType type;
    QLatin1StringView name;
    quint32 imageCode;
};

// Every data type, in the order the editor offers them.
const QList<DataTypeName>& dataTypeNames();
// The editor's spelling of a data type.
QLatin1StringView dataTypeName(RuleDataType type);

// A data type: the text without surrounding blanks, in any case; any other text, the empty
// one included, is no data type.
std::optional<RuleDataType> readDataType(QStringView text);
// Position, Dimension, Time, QoS: a decimal number and nothing else, an optional sign
// allowed ("+5" and "05" are 5); blanks, other characters or no text at all are no number.
std::optional<int> readRuleNumber(QStringView text);
// Time: a number as readRuleNumber reads it, blanks around it allowed (the image has always
// taken " 500 " as 500).
std::optional<int> readRuleTime(QStringView text);
// A check box: "Y" is set, "N" and no text at all are not (either case); any other text is
// invalid.
std::optional<bool> readCheckBox(QStringView text);
// A check box that is set; an invalid one counts as not set.
inline bool isChecked(QStringView text) {
    return readCheckBox(text).value_or(false);
}

// The values of a publish rule; nullopt where the text is missing or invalid.
struct PublishValues {
    std::optional<int> qos;
    std::optional<RuleDataType> dataType;
    std::optional<int> dimension;
    std::optional<int> position;
    std::optional<int> time;
    std::optional<bool> retained;
    std::optional<bool> onChange;
    std::optional<bool> onCommand;
    std::optional<bool> onTimer;
    std::optional<bool> swap;
    std::optional<bool> swapWord;
};

// The values of a subscribe rule.
struct SubscribeValues {
    std::optional<int> qos;
    std::optional<RuleDataType> dataType;
    std::optional<int> dimension;
    std::optional<int> position;
    std::optional<bool> swap;
    std::optional<bool> swapWord;
};

PublishValues ruleValues(const PublishRule& rule);
SubscribeValues ruleValues(const SubscribeRule& rule);

// Whether two texts of the same field mean the same: equal values where the field has a
// value (a number, a data type, a check box) and both texts read as one; otherwise equal
// texts. "" and "N" of a check box mean the same, so do "Int" and "INT".
bool sameFieldValue(QString PublishRule::*field, const QString& a, const QString& b);
bool sameFieldValue(QString SubscribeRule::*field, const QString& a, const QString& b);
