// prepareMqttRecords: the rules of the one read of MQTT_Set_Topic.xml (topics/topic_file.h,
// empty rows already skipped) turned into image records.

#include "common/app_error.h"
#include "common/text_index.h"
#include "images/mqtt_image.h"
#include "images/mqtt_image_text.h"
#include "topics/rule_values.h"
#include "topics/topic_file_reader.h"

namespace {

// Option bits of a publish record, and the swap bits shared with subscribe records.
constexpr quint32 OnChangeBit = 0x1;
constexpr quint32 OnCommandBit = 0x2;
constexpr quint32 OnTimerBit = 0x4;
constexpr quint32 SwapBytesBit = 0x100;
constexpr quint32 SwapWordsBit = 0x200;

// One rule, with what is needed to name it in a message.
class Row {
public:
    Row(const QString& path, const QString& list, int number)
        : path_(path), list_(list), number_(number) {}

    [[noreturn]] void fail(int textIndex, const QString& value = {}) const {
        throw AppError::inFile(path_, textIndex, {list_, QString::number(number_), value});
    }

    QString topic(const QString& text) const {
        if (isBlankTopic(text)) fail(TextMqttImageNoTopic);
        return stripLineBreaks(text, false);
    }
    qint32 qos(const std::optional<int>& value, const QString& text) const {
        if (!value) fail(TextMqttImageQosNotNumber, text);
        return *value;
    }

private:
    const QString& path_;
    const QString& list_;
    int number_;
};

template <class Values> quint32 swapBits(const Values& v) {
    return (v.swap.value_or(false) ? SwapBytesBit : 0) |
           (v.swapWord.value_or(false) ? SwapWordsBit : 0);
}

// The template keeps its line breaks here; the option that may remove them comes later. A
// field that is no number (which the checks refuse) is written as timer 0, position 0, four
// bytes; a check box that is neither Y nor N as not set; no data type as String.
MqttPublishRecord publishRecord(const PublishRule& rule, const Row& row, bool withParameters) {
    const PublishValues v = ruleValues(rule);
    MqttPublishRecord r;
    r.publishTopic.text = row.topic(rule.topic);
    r.retained = v.retained.value_or(false) ? 1 : 0;
    r.qos = row.qos(v.qos, rule.qos);
    r.description = rule.mnemonic;
    r.options = (v.onChange.value_or(false) ? OnChangeBit : 0) |
                (v.onCommand.value_or(false) ? OnCommandBit : 0) |
                (v.onTimer.value_or(false) ? OnTimerBit : 0) | swapBits(v);
    if (r.options & OnTimerBit) r.timer = static_cast<quint32>(v.time.value_or(0));
    if (withParameters) {
        r.dataType = static_cast<quint16>(dataTypeCode(v.dataType));
        r.length = static_cast<quint16>(v.dimension.value_or(4));
        r.position = static_cast<quint32>(v.position.value_or(0));
    }
    r.outputTemplate = rule.templateText;
    return r;
}

// The subscribe template keeps its line breaks whatever the option says.
MqttSubscribeRecord subscribeRecord(const SubscribeRule& rule, bool withParameters) {
    const SubscribeValues v = ruleValues(rule);
    MqttSubscribeRecord r;
    r.inputTemplate = rule.templateText;
    r.subscribeDataType = swapBits(v);
    if (withParameters) {
        r.subscribeDataType |= dataTypeCode(v.dataType);
        r.length = static_cast<quint32>(v.dimension.value_or(4));
        r.position = static_cast<quint32>(v.position.value_or(0));
        if (const auto range = scanBitFields(r.inputTemplate)) {
            r.position = range->position;
            r.length = range->length;
        }
    }
    return r;
}

int rowNumber(const QList<int>& rows, qsizetype i) {
    return i < rows.size() ? rows[i] : int(i + 1);
}

} // namespace

void prepareMqttRecords(MqttRecords& mqtt, const TopicFile& topics, const QString& topicFilePath) {
    mqtt.topicFilterCount = 0;
    mqtt.topicFilters.clear();
    mqtt.topicFilterQoS.clear();
    mqtt.subscribeData.clear();
    mqtt.publishTopicCount = 0;
    mqtt.publishData.clear();

    // Mode 0 means there was no ParGen.xml: rules carry no data type, length or position, and
    // only the first subscribe rule counts.
    const bool withParameters = mqtt.mode != 0;
    const TopicTable& table = topics.table;
    for (qsizetype i = 0; i < table.publish.size(); ++i) {
        const Row row(topicFilePath, TopicFileReader::PublishList,
                      rowNumber(topics.rows.publish, i));
        MqttPublishRecord record = publishRecord(table.publish[i], row, withParameters);
        // The default template holds no line break to remove.
        if (!table.allowLineBreaks)
            record.outputTemplate = stripLineBreaks(record.outputTemplate, false);
        mqtt.publishData.append(std::move(record));
    }
    const qsizetype subscribeRules =
        withParameters ? table.subscribe.size() : qMin<qsizetype>(table.subscribe.size(), 1);
    for (qsizetype i = 0; i < subscribeRules; ++i) {
        const SubscribeRule& rule = table.subscribe[i];
        const Row row(topicFilePath, TopicFileReader::SubscribeList,
                      rowNumber(topics.rows.subscribe, i));
        MqttTextReference filter;
        filter.text = row.topic(rule.topic);
        const qint32 qos = row.qos(readRuleNumber(rule.qos), rule.qos);
        mqtt.topicFilters.append(filter);
        mqtt.topicFilterQoS.append(qos);
        mqtt.subscribeData.append(subscribeRecord(rule, withParameters));
    }
    mqtt.topicFilterCount = static_cast<qint32>(mqtt.subscribeData.size());
    mqtt.publishTopicCount = static_cast<qint32>(mqtt.publishData.size());
    layOutMqttImage(mqtt);
}
