/*
 * Reads a rule's text fields as the values they stand for (numbers, times, data types and check
 * boxes) and compares two spellings of one field by those readings. dataTypeNames is the one table
 * linking each data type to its name; lookups by type or by name both walk it in its listed order.
 * sameFieldValue chooses how to read a field from which member it is: the members both rule kinds
 * share come from kindOf, and publish rules add Time and their trigger check boxes.
 */
#include "topics/rule_values.h"

#include "common/int_read.h"

namespace {

// How a field is read.
enum class FieldKind { Text, Number, Time, DataType, CheckBox };

template <class Value>
bool sameReading(const std::optional<Value>& a, const std::optional<Value>& b) {
    // Two values match only when both are readable and equal, so two different unreadable
    // spellings never count as the same.
    return a && b && *a == *b;
}

bool sameValue(FieldKind kind, const QString& a, const QString& b) {
    // Identical text always matches, even where the kind could not read it.
    if (a == b) return true;
    switch (kind) {
    case FieldKind::Number:
        return sameReading(readRuleNumber(a), readRuleNumber(b));
    case FieldKind::Time:
        return sameReading(readRuleTime(a), readRuleTime(b));
    case FieldKind::DataType:
        return sameReading(readDataType(a), readDataType(b));
    // A check box reads empty as false, so "" and "N" match, and so do "y" and "Y".
    case FieldKind::CheckBox:
        return sameReading(readCheckBox(a), readCheckBox(b));
    case FieldKind::Text:
        break;
    }
    return false;
}

// Members are compared as pointers-to-member, so this one template serves both rule kinds through
// the members they share.
template <class Rule> FieldKind kindOf(QString Rule::*field) {
    if (field == &Rule::qos || field == &Rule::dimension || field == &Rule::position)
        return FieldKind::Number;
    if (field == &Rule::dataType) return FieldKind::DataType;
    if (field == &Rule::retained || field == &Rule::formatHex || field == &Rule::swap ||
        field == &Rule::swapWord)
        return FieldKind::CheckBox;
    return FieldKind::Text;
}

FieldKind publishKindOf(QString PublishRule::*field) {
    using R = PublishRule;
    if (field == &R::time) return FieldKind::Time;
    if (field == &R::onChange || field == &R::onCommand || field == &R::onTimer)
        return FieldKind::CheckBox;
    return kindOf(field);
}

} // namespace

const QList<DataTypeName>& dataTypeNames() {
    // The static list is built once, on first use, and the same list is returned every time after.
    static const QList<DataTypeName> names = {
        {RuleDataType::Int, QLatin1StringView("Int"), 1},
        {RuleDataType::SInt, QLatin1StringView("SInt"), 4},
        {RuleDataType::Float, QLatin1StringView("Float"), 2},
        {RuleDataType::String, QLatin1StringView("String"), 0},
        {RuleDataType::Base64, QLatin1StringView("Base64"), 3},
    };
    return names;
}

QLatin1StringView dataTypeName(RuleDataType type) {
    for (const DataTypeName& name : dataTypeNames())
        if (name.type == type) return name.name;
    // A type with no entry in the table gets an empty name.
    return {};
}

std::optional<RuleDataType> readDataType(QStringView text) {
    // Blanks and letter case are ignored, so " float " reads as Float.
    const QStringView kind = text.trimmed();
    for (const DataTypeName& name : dataTypeNames())
        if (kind.compare(name.name, Qt::CaseInsensitive) == 0) return name.type;
    return std::nullopt;
}

std::optional<int> readRuleNumber(QStringView text) {
    return parseDecimal(text);
}

std::optional<int> readRuleTime(QStringView text) {
    // Only a time is trimmed before parsing; a rule number goes to parseDecimal as it stands.
    return parseDecimal(text.trimmed());
}

std::optional<bool> readCheckBox(QStringView text) {
    if (text.isEmpty()) return false;
    // Anything longer than one character, such as "Yes", cannot be read.
    if (text.size() != 1) return std::nullopt;
    const QChar c = text.front();
    if (c == u'Y' || c == u'y') return true;
    if (c == u'N' || c == u'n') return false;
    return std::nullopt;
}

PublishValues ruleValues(const PublishRule& rule) {
    // Each field is read on its own, so an unreadable field gives std::nullopt in its place
    // without affecting the others.
    return {
        readRuleNumber(rule.qos),      readDataType(rule.dataType),  readRuleNumber(rule.dimension),
        readRuleNumber(rule.position), readRuleTime(rule.time),      readCheckBox(rule.retained),
        readCheckBox(rule.onChange),   readCheckBox(rule.onCommand), readCheckBox(rule.onTimer),
        readCheckBox(rule.swap),       readCheckBox(rule.swapWord)};
}

SubscribeValues ruleValues(const SubscribeRule& rule) {
    return {readRuleNumber(rule.qos),       readDataType(rule.dataType),
            readRuleNumber(rule.dimension), readRuleNumber(rule.position),
            readCheckBox(rule.swap),        readCheckBox(rule.swapWord)};
}

bool sameFieldValue(QString PublishRule::*field, const QString& a, const QString& b) {
    return sameValue(publishKindOf(field), a, b);
}

bool sameFieldValue(QString SubscribeRule::*field, const QString& a, const QString& b) {
    // A subscribe rule's Retained is carried, not read by the device; it is read as a check
    // box all the same, as the editor shows it.
    return sameValue(kindOf(field), a, b);
}
