// PrepareMqttRecords: the rules of the one read of MQTT_Set_Topic.xml (topics/topic_file.h,
// empty rows already skipped) turned into image records.

#include "common/app_error.h"
#include "common/int_read.h"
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

    [[noreturn]] void fail(const QString& what) const {
        throw AppError::inFile(path_,
                               QStringLiteral("%1, row %2: %3 (the MQTT image cannot be built)")
                                   .arg(list_)
                                   .arg(number_)
                                   .arg(what));
    }

    QString topic(const QString& text) const {
        if (isBlankTopic(text)) fail(QStringLiteral("the topic is missing"));
        return StripCrLf(text, false);
    }
    qint32 qos(const QString& text) const {
        const auto value = parseDecimal(text);
        if (!value) fail(QStringLiteral("the QoS \"%1\" is not a whole number").arg(text));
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
    return (isYes(rule.Swap) ? SwapBytesBit : 0) | (isYes(rule.Swap_Word) ? SwapWordsBit : 0);
}

// The template keeps its line breaks here; the option that may remove them comes later.
TMQTT_Publish_Data publishRecord(const PublishRule& rule, const Row& row, bool withParameters) {
    TMQTT_Publish_Data r;
    r.Publish_Topic.CString = row.topic(rule.Topic);
    r.Retained = isYes(rule.Retained) ? 1 : 0;
    r.QoS = row.qos(rule.QoS);
    r.Description = rule.Mnemonic;
    r.Options = (isYes(rule.OnChange) ? OnChangeBit : 0) | (isYes(rule.OnCMD) ? OnCommandBit : 0) |
                (isYes(rule.OnTimer) ? OnTimerBit : 0) | swapBits(rule);
    if (r.Options & OnTimerBit) r.Timer = static_cast<quint32>(decimalOr(rule.Time.trimmed(), 0));
    if (withParameters) {
        r.Type_Data = static_cast<quint16>(DataTypeCode(rule.DataType));
        r.Length = static_cast<quint16>(decimalOr(rule.Dimension, 4));
        r.Position = static_cast<quint32>(decimalOr(rule.Position, 0));
    }
    r.Output_Template = rule.Template;
    return r;
}

// The subscribe template keeps its line breaks whatever the option says.
TMQTT_Subscribe_Data subscribeRecord(const SubscribeRule& rule, bool withParameters) {
    TMQTT_Subscribe_Data r;
    r.Input_Template = rule.Template;
    r.Type_SubData = swapBits(rule);
    if (withParameters) {
        r.Type_SubData |= DataTypeCode(rule.DataType);
        r.Length = static_cast<quint32>(decimalOr(rule.Dimension, 4));
        r.Position = static_cast<quint32>(decimalOr(rule.Position, 0));
        if (const auto range = ScanBitFields(r.Input_Template)) {
            r.Position = range->Position;
            r.Length = range->Length;
        }
    }
    return r;
}

int rowNumber(const QList<int>& rows, qsizetype i) {
    return i < rows.size() ? rows[i] : int(i + 1);
}

} // namespace

void PrepareMqttRecords(TMQTT& mqtt, const TopicFile& topics, const QString& topicFilePath) {
    mqtt.Topic_Filter_Count = 0;
    mqtt.Topic_Filters.clear();
    mqtt.Topic_Filter_QoS.clear();
    mqtt.Subscribe_Data.clear();
    mqtt.Publish_Topic_Count = 0;
    mqtt.Publish_Data.clear();

    // Mode 0 means there was no ParGen.xml: rules carry no data type, length or position, and
    // only the first subscribe rule counts.
    const bool withParameters = mqtt.Mode != 0;
    const TopicTable& table = topics.table;
    for (qsizetype i = 0; i < table.publish.size(); ++i) {
        const Row row(topicFilePath, TopicFileReader::PublishList,
                      rowNumber(topics.rows.publish, i));
        TMQTT_Publish_Data record = publishRecord(table.publish[i], row, withParameters);
        // The default template holds no line break to remove.
        if (!table.Option_Allow_CR_LF)
            record.Output_Template = StripCrLf(record.Output_Template, false);
        mqtt.Publish_Data.append(std::move(record));
    }
    const qsizetype subscribeRules =
        withParameters ? table.subscribe.size() : qMin<qsizetype>(table.subscribe.size(), 1);
    for (qsizetype i = 0; i < subscribeRules; ++i) {
        const SubscribeRule& rule = table.subscribe[i];
        const Row row(topicFilePath, TopicFileReader::SubscribeList,
                      rowNumber(topics.rows.subscribe, i));
        TMQTTString filter;
        filter.CString = row.topic(rule.Topic);
        const qint32 qos = row.qos(rule.QoS);
        mqtt.Topic_Filters.append(filter);
        mqtt.Topic_Filter_QoS.append(qos);
        mqtt.Subscribe_Data.append(subscribeRecord(rule, withParameters));
    }
    mqtt.Topic_Filter_Count = static_cast<qint32>(mqtt.Subscribe_Data.size());
    mqtt.Publish_Topic_Count = static_cast<qint32>(mqtt.Publish_Data.size());
    LayOutMqttImage(mqtt);
}
