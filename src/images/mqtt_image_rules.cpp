// prepareMqttRecords: the rules of the one read of MQTT_Set_Topic.xml (topics/topic_file.h,
// empty rows already skipped) turned into image records.

#include "common/app_error.h"
#include "common/int_read.h"
#include "common/text_index.h"
#include "images/mqtt_image.h"
#include "images/mqtt_image_text.h"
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
    qint32 qos(const QString& text) const {
        const auto value = parseDecimal(text);
        if (!value) fail(TextMqttImageQosNotNumber, text);
        return *value;
    }

private:
    const QString& path_;
    const QString& list_;
    int number_;
};

// Set when the field reads "Y" in either case.
bool isYes(const QString& text) {
    return text.size() == 1 && (text.front() == u'Y' || text.front() == u'y');
}

template <class Rule> quint32 swapBits(const Rule& rule) {
    return (isYes(rule.swap) ? SwapBytesBit : 0) | (isYes(rule.swapWord) ? SwapWordsBit : 0);
}

// The template keeps its line breaks here; the option that may remove them comes later.
MqttPublishRecord publishRecord(const PublishRule& rule, const Row& row, bool withParameters) {
    MqttPublishRecord r;
    r.publishTopic.text = row.topic(rule.topic);
    r.retained = isYes(rule.retained) ? 1 : 0;
    r.qos = row.qos(rule.qos);
    r.description = rule.mnemonic;
    r.options = (isYes(rule.onChange) ? OnChangeBit : 0) |
                (isYes(rule.onCommand) ? OnCommandBit : 0) |
                (isYes(rule.onTimer) ? OnTimerBit : 0) | swapBits(rule);
    if (r.options & OnTimerBit) r.timer = static_cast<quint32>(decimalOr(rule.time.trimmed(), 0));
    if (withParameters) {
        r.dataType = static_cast<quint16>(dataTypeCode(rule.dataType));
        r.length = static_cast<quint16>(decimalOr(rule.dimension, 4));
        r.position = static_cast<quint32>(decimalOr(rule.position, 0));
    }
    r.outputTemplate = rule.templateText;
    return r;
}

// The subscribe template keeps its line breaks whatever the option says.
MqttSubscribeRecord subscribeRecord(const SubscribeRule& rule, bool withParameters) {
    MqttSubscribeRecord r;
    r.inputTemplate = rule.templateText;
    r.subscribeDataType = swapBits(rule);
    if (withParameters) {
        r.subscribeDataType |= dataTypeCode(rule.dataType);
        r.length = static_cast<quint32>(decimalOr(rule.dimension, 4));
        r.position = static_cast<quint32>(decimalOr(rule.position, 0));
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
        const qint32 qos = row.qos(rule.qos);
        mqtt.topicFilters.append(filter);
        mqtt.topicFilterQoS.append(qos);
        mqtt.subscribeData.append(subscribeRecord(rule, withParameters));
    }
    mqtt.topicFilterCount = static_cast<qint32>(mqtt.subscribeData.size());
    mqtt.publishTopicCount = static_cast<qint32>(mqtt.publishData.size());
    layOutMqttImage(mqtt);
}
