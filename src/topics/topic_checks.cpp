/*
 * Checks a topic table's publish and subscribe rules and reports the first failure as a list, row,
 * column, attribute and message. The rules go through rounds in a fixed order: the editor's checks
 * (commonFailure plus each list's own topic rules), then the device checks in deviceFailure (QoS,
 * data type, check boxes, the bytes taken), then the row-count limit. firstFailureIn runs one
 * check over one list. It hands the first failing rule to describe, which finds the field's column
 * and attribute and builds the message from the text table.
 */
#include "topics/topic_checks.h"

#include "common/text_index.h"
#include "params/profibus_byte_counts.h"
#include "texts/text_table.h"
#include "topics/rule_values.h"
#include "topics/template_bit_fields.h"

namespace {

// The texts of one list's checks, by text index.
struct ListTexts {
    int dataTypeMissing;
    int intDimension;
    int floatDimension;
    int otherDimension;
    int position; // followed by the largest allowed position
    int templateWrong;
    int topicMissing;
    // The checks that make sure the device can take every value.
    int qos;
    int dataType;
    int lastByte;    // followed by the byte count
    int checkBox;    // "%1": the attribute
    int tooManyRows; // named at the first rule past the limit
};

// The initializers fill ListTexts in declaration order, so each text here must sit in the same
// place as its member.
constexpr ListTexts PublishTexts{
    TextPublishDataTypeMissing, TextPublishIntDimension, TextPublishFloatDimension,
    TextPublishOtherDimension,  TextPublishPosition,     TextPublishTemplateWrong,
    TextPublishTopicMissing,    TextPublishQos,          TextPublishDataType,
    TextPublishLastByte,        TextPublishCheckBox,     TextPublishTooManyRows};
constexpr ListTexts SubscribeTexts{
    TextSubscribeDataTypeMissing, TextSubscribeIntDimension, TextSubscribeFloatDimension,
    TextSubscribeOtherDimension,  TextSubscribePosition,     TextSubscribeTemplateWrong,
    TextSubscribeTopicMissing,    TextSubscribeQos,          TextSubscribeDataType,
    TextSubscribeLastByte,        TextSubscribeCheckBox,     TextSubscribeTooManyRows};

// A number as every reader of the rules takes it (topics/rule_values.h); a text that is no
// number counts as -1, which every range check refuses.
int numberOf(const QString& text) {
    return readRuleNumber(text).value_or(-1);
}

// The checks every rule goes through, publish or subscribe; the text index of the first
// failure, the field that fails, and the position limit to append when it is the position.
template <class Rule> struct Failure {
    int textIndex;
    QString Rule::*field;
    // Set only by the position and last-byte checks; describe appends it to the message.
    std::optional<qint64> limit = {};
};

// What every rule must hold for the device, once the editor's checks passed: the QoS, the
// data type and the bytes the rule takes (first the position, then the count).
template <class Rule>
std::optional<Failure<Rule>> deviceFailure(const Rule& rule, qint64 firstByte, qint64 byteCount,
                                           int areaSize, const ListTexts& t,
                                           const QList<QString Rule::*>& checkBoxes) {
    using F = Failure<Rule>;
    const std::optional<int> qos = readRuleNumber(rule.qos);
    // QoS must read as a number from 0 to 2, so a blank text or "3" fails here.
    if (!qos || *qos < 0 || *qos > 2) return F{t.qos, &Rule::qos};
    if (!readDataType(rule.dataType)) return F{t.dataType, &Rule::dataType};
    // The boxes are checked in the list's order, and the first invalid one is reported.
    for (QString Rule::*box : checkBoxes)
        if (!readCheckBox(rule.*box)) return F{t.checkBox, box};
    // Position 240 with Dimension 8 in a 244-byte area gives 248 > 244 and fails with limit 244,
    // while position 236 ends exactly at 244 and passes. Either way the failure names Dimension.
    if (firstByte < 0 || firstByte + byteCount > areaSize)
        return F{t.lastByte, &Rule::dimension, areaSize};
    return std::nullopt;
}

std::optional<Failure<PublishRule>> publishDeviceFailure(const PublishRule& rule,
                                                         const TopicByteCounts& bytes) {
    using R = PublishRule;
    static const QList<QString R::*> boxes = {&R::retained, &R::onChange, &R::onCommand,
                                              &R::onTimer,  &R::swap,     &R::swapWord};
    // Publish rules are bounded by the input area and use their Position and Dimension as read.
    return deviceFailure(rule, numberOf(rule.position), numberOf(rule.dimension), bytes.inputBytes,
                         PublishTexts, boxes);
}

std::optional<Failure<SubscribeRule>> subscribeDeviceFailure(const SubscribeRule& rule,
                                                             const TopicByteCounts& bytes) {
    using R = SubscribeRule;
    static const QList<QString R::*> boxes = {&R::swap, &R::swapWord};
    // A template with bit fields writes the bytes its fields cover, whatever Position says.
    qint64 first = numberOf(rule.position);
    qint64 count = numberOf(rule.dimension);
    // A template "@a3.5@" makes this rule count as first byte 0 and byte count 2, whatever its
    // Position and Dimension hold.
    if (const std::optional<BitFieldBytes> range = bitFieldBytes(rule.templateText)) {
        first = range->first;
        count = range->count;
    }
    return deviceFailure(rule, first, count, bytes.outputBytes, SubscribeTexts, boxes);
}

template <class Rule>
std::optional<Failure<Rule>> commonFailure(const Rule& rule, int byteCount, const ListTexts& t) {
    using F = Failure<Rule>;
    // The topic is checked first, so an empty rule reports its topic, not its data type.
    if (isBlankTopic(rule.topic)) return F{t.topicMissing, &Rule::topic};
    const std::optional<RuleDataType> type = readDataType(rule.dataType);
    const int dimension = numberOf(rule.dimension);
    // A blank data type is reported as missing. A non-blank one that does not read falls through
    // to the last branch below.
    if (rule.dataType.trimmed().isEmpty()) return F{t.dataTypeMissing, &Rule::dataType};
    // Int needs 1, 2, 4 or 8 bytes and Float 4 or 8. SInt, String, Base64 and unreadable types
    // need at least 1; an unreadable type fails later in the device checks.
    if (type == RuleDataType::Int) {
        if (dimension != 1 && dimension != 2 && dimension != 4 && dimension != 8)
            return F{t.intDimension, &Rule::dimension};
    } else if (type == RuleDataType::Float) {
        if (dimension != 4 && dimension != 8) return F{t.floatDimension, &Rule::dimension};
    } else if (dimension < 1) {
        return F{t.otherDimension, &Rule::dimension};
    }
    const int position = numberOf(rule.position);
    // Only the start byte is checked here, against 0 to byteCount - 1. With 244 bytes the limit
    // appended is 243. The end byte is checked in the device round.
    if (position < 0 || position >= byteCount)
        return F{t.position, &Rule::position, qint64(byteCount) - 1};
    // The template is checked trimmed; an even count of "$", zero included, passes, as "$VALUE$"
    // does.
    if (hasOddDollarSigns(rule.templateText.trimmed()))
        return F{t.templateWrong, &Rule::templateText};
    return std::nullopt;
}

// A subscribe filter's wildcards: "+" only as a whole level, "#" only as the whole last level.
bool hasMisplacedWildcard(const QString& filter) {
    // Levels are split on "/". "sport/+" passes, "a+/b" fails, and "a/#/b" fails because "#" is
    // not the last level.
    const QStringList levels = filter.split(QLatin1Char('/'));
    for (qsizetype i = 0; i < levels.size(); ++i) {
        const QString& level = levels[i];
        if (level.contains(u'+') && level != QLatin1String("+")) return true;
        if (level.contains(u'#') && (level != QLatin1String("#") || i + 1 != levels.size()))
            return true;
    }
    return false;
}

std::optional<Failure<PublishRule>> publishFailure(const PublishRule& rule,
                                                   const TopicByteCounts& bytes) {
    if (auto failure = commonFailure(rule, bytes.inputBytes, PublishTexts)) return failure;
    // A message is published to one topic: wildcards belong to filters.
    if (rule.topic.contains(u'+') || rule.topic.contains(u'#'))
        return Failure<PublishRule>{TextPublishTopicWildcard, &PublishRule::topic};
    // Time is checked only when On Timer is set. It must be 1 to 1000000000, and a text that is no
    // number reads as -1 and fails.
    if (isChecked(rule.onTimer)) {
        const int time = readRuleTime(rule.time).value_or(-1);
        if (time < 1 || time > 1000000000)
            return Failure<PublishRule>{TextPublishTime, &PublishRule::time};
    }
    return std::nullopt;
}

std::optional<Failure<SubscribeRule>> subscribeFailure(const SubscribeRule& rule,
                                                       const TopicByteCounts& bytes) {
    if (auto failure = commonFailure(rule, bytes.outputBytes, SubscribeTexts)) return failure;
    if (hasMisplacedWildcard(rule.topic))
        return Failure<SubscribeRule>{TextSubscribeTopicWildcard, &SubscribeRule::topic};
    return std::nullopt;
}

template <class Rule>
const RuleField<Rule>* fieldOf(QString Rule::*member, const QList<RuleField<Rule>>& fields) {
    for (const RuleField<Rule>& f : fields)
        if (f.member == member) return &f;
    return nullptr;
}

template <class Rule>
TopicFailure describe(TopicList list, int row, const Failure<Rule>& failure,
                      const QList<RuleField<Rule>>& fields, const TextTable& texts) {
    const RuleField<Rule>* field = fieldOf(failure.field, fields);
    const QString attribute = field ? QString::fromLatin1(field->attribute) : QString();
    QString own = texts.text(failure.textIndex);
    if (own.contains(QLatin1String("%1"))) own = own.arg(attribute);
    // The message is the TextRuleRow text, the row number, then the check's own text with any "%1"
    // replaced by the attribute.
    QString text = texts.text(TextRuleRow) + QString::number(row) + own;
    if (failure.limit) text += QString::number(*failure.limit);
    // A field missing from the list gives column 1 and an empty attribute.
    return TopicFailure{list, row, field ? field->column : 1, attribute, text};
}

template <class Rule, class Check>
std::optional<TopicFailure>
firstFailureIn(TopicList list, const QList<Rule>& rules, const QList<int>& rowNumbers,
               const QList<RuleField<Rule>>& fields, const TopicByteCounts& bytes,
               const TextTable& texts, Check check) {
    for (qsizetype i = 0; i < rules.size(); ++i) {
        const std::optional<Failure<Rule>> failure = check(rules[i], bytes);
        if (!failure) continue;
        // Without a row number for this index, the row is counted from 1 by position.
        const int row = i < rowNumbers.size() ? rowNumbers[i] : int(i + 1);
        return describe(list, row, *failure, fields, texts);
    }
    return std::nullopt;
}

template <class Rule>
std::optional<TopicFailure>
tooManyRules(TopicList list, const QList<Rule>& rules, const QList<int>& rowNumbers,
             const QList<RuleField<Rule>>& fields, const ListTexts& t, const TextTable& texts) {
    // The rule at index TopicEditorRows is the first past the limit, and only its row is named.
    if (rules.size() <= TopicEditorRows) return std::nullopt;
    const int row =
        TopicEditorRows < rowNumbers.size() ? rowNumbers[TopicEditorRows] : TopicEditorRows + 1;
    return describe(list, row, Failure<Rule>{t.tooManyRows, &Rule::topic}, fields, texts);
}

} // namespace

TopicByteCounts topicByteCountsOf(const CommParams& params) {
    const ProfibusByteCounts counts = profibusByteCounts(params);
    return {counts.input, counts.output};
}

bool hasOddDollarSigns(const QString& text) {
    // Any even count, zero included, is not odd.
    return text.count(u'$') % 2 != 0;
}

std::optional<TopicFailure> firstTopicFailure(const TopicTable& table, const TopicByteCounts& bytes,
                                              const TextTable& texts, const TopicRowNumbers& rows) {
    // Editor checks of both lists come before any device check, and the row limit comes last. A
    // publish rule with a bad QoS and a subscribe rule with a blank topic therefore report the
    // blank topic.
    if (auto failure = firstFailureIn(TopicList::Publish, table.publish, rows.publish,
                                      publishRuleFields(), bytes, texts, publishFailure))
        return failure;
    if (auto failure = firstFailureIn(TopicList::Subscribe, table.subscribe, rows.subscribe,
                                      subscribeRuleFields(), bytes, texts, subscribeFailure))
        return failure;
    if (auto failure = firstFailureIn(TopicList::Publish, table.publish, rows.publish,
                                      publishRuleFields(), bytes, texts, publishDeviceFailure))
        return failure;
    if (auto failure = firstFailureIn(TopicList::Subscribe, table.subscribe, rows.subscribe,
                                      subscribeRuleFields(), bytes, texts, subscribeDeviceFailure))
        return failure;
    if (auto failure = tooManyRules(TopicList::Publish, table.publish, rows.publish,
                                    publishRuleFields(), PublishTexts, texts))
        return failure;
    return tooManyRules(TopicList::Subscribe, table.subscribe, rows.subscribe,
                        subscribeRuleFields(), SubscribeTexts, texts);
}

std::optional<QString> topicCheckFailure(const TopicTable& table, const TopicByteCounts& bytes,
                                         const TextTable& texts) {
    // No row numbers are passed, so rows are counted from 1 by index.
    if (const auto failure = firstTopicFailure(table, bytes, texts)) return failure->message;
    return std::nullopt;
}
