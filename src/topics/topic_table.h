#pragma once

#include <QList>
#include <QString>

// One publish rule: PROFIBUS input bytes the converter publishes to the broker. Every
// field is text exactly as typed or loaded; check boxes hold "Y", "N" or "" (never
// touched). Members are in file order.
struct PublishRule {
    QString topic;
    QString retained;
    QString qos;
    QString dataType;
    QString dimension;
    QString position;
    QString ipAddress;     // carried
    QString formatHex;     // carried
    QString inputTemplate; // carried
    QString templateText;
    QString onChange;
    QString onCommand;
    QString onTimer;
    QString time;
    QString swap;
    QString swapWord;
    QString mnemonic;

    bool operator==(const PublishRule&) const = default;
};

// One subscribe rule: a topic whose payload the converter writes into the PROFIBUS
// output bytes. Members are in file order (note InputTemplate before FormatHex here).
struct SubscribeRule {
    QString topic;
    QString retained; // carried
    QString qos;
    QString dataType;
    QString dimension;
    QString position;
    QString ipAddress;     // carried
    QString port;          // carried
    QString ethType;       // carried
    QString inputTemplate; // carried
    QString formatHex;     // carried
    QString templateText;
    QString swap;
    QString swapWord;
    QString mnemonic;

    bool operator==(const SubscribeRule&) const = default;
};

// Texts only: a list of rules may grow by moving its memory instead of copying each rule.
Q_DECLARE_TYPEINFO(PublishRule, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(SubscribeRule, Q_RELOCATABLE_TYPE);

// The content of MQTT_Set_Topic.xml.
struct TopicTable {
    QList<PublishRule> publish;
    QList<SubscribeRule> subscribe;
    // When false, carriage returns and line feeds are removed from publish templates
    // when the image is built.
    bool allowLineBreaks = false;

    bool operator==(const TopicTable&) const = default;
};

// The row number of each rule as the user sees it (in the file, or in the editor's table),
// publish and subscribe rules apart. An empty list means rule i is row i + 1.
struct TopicRowNumbers {
    QList<int> publish;
    QList<int> subscribe;
};

// The rows of each table in the editor.
constexpr int TopicEditorRows = 1024;

// The bounds of MQTT_Set_Topic.xml: its reader refuses a larger file, and no writer (the
// editor's save, a CSV import) saves a file or a rule field beyond them, so that every saved
// file reads back.
constexpr qint64 MaxTopicFileBytes = 16 * 1024 * 1024;
constexpr qsizetype MaxTopicFieldChars = 65535;

// One attribute of a rule: its name in the file, the rule's member, the editor's column
// and the value a missing attribute loads as (nullptr: the attribute is required).
template <class Rule> struct RuleField {
    const char* attribute;
    QString Rule::*member;
    int column;
    const char* loadDefault;
};

// The attributes in file order.
const QList<RuleField<PublishRule>>& publishRuleFields();
const QList<RuleField<SubscribeRule>>& subscribeRuleFields();

// A topic of blanks only: no rule can have it.
bool isBlankTopic(const QString& topic);
// A rule of empty or blank fields only, check boxes aside: skipped wherever it stands.
bool isEmptyRule(const PublishRule& rule);
bool isEmptyRule(const SubscribeRule& rule);

// Writes MQTT_Set_Topic.xml anew, atomically: the rules of each list but the empty ones
// (isEmptyRule), every attribute in file order (empty ones too), line breaks inside values as
// character references, the option as "Y"/"N", then the comment "SW_VERSION = 1.001".
// Throws AppError, leaving the previous file whole, when the file cannot be written, a
// value holds a character XML cannot store, or the file or a field would exceed the bounds
// above (the message names the bound).
void saveTopicTable(const TopicTable& table, const QString& path);

// The bytes saveTopicTable writes.
QByteArray topicTableXml(const TopicTable& table, const QString& pathForMessages);
