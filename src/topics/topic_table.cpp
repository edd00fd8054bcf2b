/*
 * Describes the attributes of publish and subscribe rules as tables and writes a TopicTable as XML
 * text. Each RuleField table ties a file attribute to a rule member, an editor column and a load
 * default. The emptiness checks, the character and length checks and the writer all walk the same
 * tables, so table order is attribute order in the file. saveTopicTable checks field lengths, then
 * builds the text with topicTableXml, which drops empty rules and refuses characters XML cannot
 * hold. It checks the total size only after that and writes last, so any failure throws before the
 * file is touched.
 */
#include "topics/topic_table.h"
#include "common/text_index.h"

#include "common/app_error.h"
#include "common/atomic_file.h"
#include "common/xml_characters.h"
#include "common/xml_text_writer.h"
#include "params/comm_params_file.h"
#include "topics/topic_columns.h"
#include "topics/topic_file.h"
#include "topics/topic_file_reader.h"

namespace {

// References to the reader's element names, so the writer names each list exactly as the reader
// looks for it.
const QString& PublishList = TopicFileReader::PublishList;
const QString& SubscribeList = TopicFileReader::SubscribeList;

} // namespace

const QList<RuleField<PublishRule>>& publishRuleFields() {
    using R = PublishRule;
    // Built once on the first call and shared by reference afterwards; each entry's position is
    // the attribute's position in every written row.
    static const QList<RuleField<PublishRule>> fields = {
        {"Topic", &R::topic, 1, nullptr},
        {"Retained", &R::retained, 2, nullptr},
        {"QoS", &R::qos, 3, nullptr},
        {"DataType", &R::dataType, 4, ""},
        {"Dimension", &R::dimension, 5, ""},
        {"Position", &R::position, 6, ""},
        {"IPAddress", &R::ipAddress, 7, ""},
        {"FormatHex", &R::formatHex, 8, "N"},
        {"InputTemplate", &R::inputTemplate, 9, ""},
        {"Template", &R::templateText, 10, "$VALUE$"},
        {"OnChange", &R::onChange, 11, "N"},
        {"OnCMD", &R::onCommand, 12, "N"},
        {"OnTimer", &R::onTimer, 13, "N"},
        {"Time", &R::time, 14, ""},
        // Column 15 is a channel column that no rule field fills.
        {"Swap", &R::swap, 16, "N"},
        {"Swap_Word", &R::swapWord, 17, "N"},
        {"Mnemonic", &R::mnemonic, 18, nullptr},
    };
    return fields;
}

const QList<RuleField<SubscribeRule>>& subscribeRuleFields() {
    using R = SubscribeRule;
    // Unlike the publish table, the columns here run from 1 to 15 without a gap.
    static const QList<RuleField<SubscribeRule>> fields = {
        {"Topic", &R::topic, 1, nullptr},
        {"Retained", &R::retained, 2, nullptr},
        {"QoS", &R::qos, 3, nullptr},
        {"DataType", &R::dataType, 4, ""},
        {"Dimension", &R::dimension, 5, ""},
        {"Position", &R::position, 6, ""},
        {"IPAddress", &R::ipAddress, 7, ""},
        {"Port", &R::port, 8, ""},
        {"EthType", &R::ethType, 9, ""},
        {"InputTemplate", &R::inputTemplate, 10, ""},
        {"FormatHex", &R::formatHex, 11, "N"},
        {"Template", &R::templateText, 12, "$VALUE$"},
        {"Swap", &R::swap, 13, "N"},
        {"Swap_Word", &R::swapWord, 14, "N"},
        {"Mnemonic", &R::mnemonic, 15, nullptr},
    };
    return fields;
}

bool isBlankTopic(const QString& topic) {
    // Trimming removes leading and trailing whitespace, so "" and "  " are both blank while " a "
    // is not.
    return topic.trimmed().isEmpty();
}

namespace {

// A field in a check box column is skipped whatever it holds, so a rule whose only content is "Y"
// or "N" in check boxes still counts as blank.
template <class Rule>
bool allFieldsBlank(const Rule& rule, TopicList list, const QList<RuleField<Rule>>& fields) {
    for (const RuleField<Rule>& field : fields)
        if (!isCheckBoxColumn(list, field.column) && !(rule.*field.member).trimmed().isEmpty())
            return false;
    return true;
}

} // namespace

bool isEmptyRule(const PublishRule& rule) {
    return allFieldsBlank(rule, TopicList::Publish, publishRuleFields());
}

bool isEmptyRule(const SubscribeRule& rule) {
    return allFieldsBlank(rule, TopicList::Subscribe, subscribeRuleFields());
}

// ---- Writing ----

namespace {

// Characters the file cannot hold are refused, naming the field, before anything is written.
template <class Rule>
void refuseUnwritableCharacters(const QList<const Rule*>& rules,
                                const QList<RuleField<Rule>>& fields, const QString& list,
                                const QString& path) {
    // The row number in the message is i + 1 counted over the rules passed in, which are the kept,
    // non-empty ones.
    for (qsizetype i = 0; i < rules.size(); ++i)
        for (const RuleField<Rule>& field : fields) {
            const QString& value = rules[i]->*field.member;
            const qsizetype bad = firstCharacterXmlCannotHold(value);
            if (bad < 0) continue;
            throw AppError::inFile(path, TextRuleFieldNotXmlCharacter,
                                   {QString::fromLatin1(field.attribute), QString::number(i + 1),
                                    list, describeCharacterAt(value, bad)});
        }
}

// The rules that are not empty, one <row/> each with its attributes in the order of the rule
// table (the document model would write them in no fixed order).
template <class Rule>
void writeRows(XmlTextWriter& xml, int depth, const QString& list, const QList<Rule>& rules,
               const QList<RuleField<Rule>>& fields, const QString& path) {
    // Pointers into rules, which stays unchanged for the whole call, so no rule is copied.
    QList<const Rule*> kept;
    for (const Rule& rule : rules)
        if (!isEmptyRule(rule)) kept.append(&rule);
    // With no rule left, the list is written as an empty element rather than as an open and close
    // pair.
    if (kept.isEmpty()) return xml.empty(depth, list);
    // Checked before the list element is opened; a throw abandons the local writer, so no partial
    // text is ever returned.
    refuseUnwritableCharacters(kept, fields, list, path);
    xml.open(depth, list);
    for (const Rule* rule : kept) {
        xml.beginEmptyWithAttributes(depth + 1, u"row");
        for (const RuleField<Rule>& field : fields)
            xml.attribute(QLatin1String(field.attribute), rule->*field.member);
        xml.endEmptyWithAttributes();
    }
    xml.close(depth, list);
}

} // namespace

QByteArray topicTableXml(const TopicTable& table, const QString& pathForMessages) {
    // About what a rule takes in the file, so that the text grows without copies.
    XmlTextWriter xml(256 * (table.publish.size() + table.subscribe.size()) + 256);
    xml.open(0, u"MQTT_Set_Topic");
    writeRows(xml, 1, PublishList, table.publish, publishRuleFields(), pathForMessages);
    writeRows(xml, 1, SubscribeList, table.subscribe, subscribeRuleFields(), pathForMessages);
    xml.open(1, u"MQTT_Options");
    // Only the flag is stored: "Y" when allowLineBreaks is true, "N" otherwise.
    xml.textElement(2, u"Option_Allow_CR_LF", table.allowLineBreaks ? u"Y" : u"N");
    xml.close(1, u"MQTT_Options");
    xml.close(0, u"MQTT_Set_Topic");
    // The comment follows the closing root tag, outside the root element.
    xml.comment(SoftwareVersionComment);
    return xml.bytes();
}

// The reader takes the file through readWholeFile's bound.
static_assert(MaxTopicFileBytes == MaxUserFileBytes);

namespace {

template <class Rule>
void checkFieldLengths(const QList<Rule>& rules, const QList<RuleField<Rule>>& fields,
                       const QString& list, const QString& path) {
    // A field longer than MaxTopicFieldChars (65535) throws at once with the list, the 1-based
    // rule number, the attribute, its length and the bound; a 70000-character template gives
    // "70000" and "65535".
    for (qsizetype r = 0; r < rules.size() && !isBlankTopic(rules[r].topic); ++r)
        for (const RuleField<Rule>& field : fields)
            if ((rules[r].*field.member).size() > MaxTopicFieldChars)
                throw AppError::inFile(path, TextRuleFieldTooLong,
                                       {list, QString::number(r + 1),
                                        QString::fromLatin1(field.attribute),
                                        QString::number((rules[r].*field.member).size()),
                                        QString::number(MaxTopicFieldChars)});
}

} // namespace

void saveTopicTable(const TopicTable& table, const QString& path) {
    // Never save what the reader would refuse: the configuration would be lost.
    checkFieldLengths(table.publish, publishRuleFields(), PublishList, path);
    checkFieldLengths(table.subscribe, subscribeRuleFields(), SubscribeList, path);
    // May throw for a character XML cannot hold, before any size is known.
    const QByteArray bytes = topicTableXml(table, path);
    // The limit is 16 × 1024 × 1024 = 16777216 bytes of encoded text, the same bound the
    // static_assert above ties to the reader.
    if (bytes.size() > MaxTopicFileBytes)
        throw AppError::inFile(path, TextTopicFileTooLarge,
                               {QString::number(bytes.size()), QString::number(MaxTopicFileBytes)});
    // Reached only when every check has passed, so a refused table never replaces the file.
    writeFileAtomically(path, bytes);
}
