// PrepareMqttRecords: the image builder's own reading of MQTT_Set_Topic.xml. It differs from
// the topic editor's reader on purpose: every row of a list is taken (no stop at an empty
// topic), the QoS must be a whole number, and the rules are turned into image records.

#include "common/app_error.h"
#include "common/int_read.h"
#include "images/mqtt_image.h"
#include "images/mqtt_image_text.h"
#include "topics/topic_file_reader.h"

#include <QFileInfo>

namespace {

const QString DefaultTemplate = QStringLiteral("$VALUE$");

// Option bits of a publish record, and the swap bits shared with subscribe records.
constexpr quint32 OnChangeBit = 0x1;
constexpr quint32 OnCommandBit = 0x2;
constexpr quint32 OnTimerBit = 0x4;
constexpr quint32 SwapBytesBit = 0x100;
constexpr quint32 SwapWordsBit = 0x200;

// One row of a list, with what is needed to name it in a message.
class Row {
public:
    Row(const TopicFileRow& row, const QString& path, const QString& list)
        : row_(row), path_(path), list_(list) {}

    QString attributeOr(const QString& name, const QString& fallback) const {
        const std::optional<QStringView> value = row_.attribute(name);
        return value ? value->toString() : fallback;
    }
    QString required(const QString& name) const { return requiredView(name).toString(); }
    // Set when the attribute reads "Y" in either case; a missing attribute is not set.
    bool checked(const QString& name) const {
        return isYes(row_.attribute(name).value_or(QStringView()));
    }
    bool requiredChecked(const QString& name) const { return isYes(requiredView(name)); }
    qint32 qos() const {
        const QStringView text = requiredView(QStringLiteral("QoS"));
        const auto value = parseDecimal(text);
        if (!value) fail(QStringLiteral("the QoS \"%1\" is not a whole number").arg(text));
        return *value;
    }
    // The number the attribute holds, trimmed when asked; the fallback for anything else.
    qint32 numberOr(const QString& name, qint32 fallback, bool trimmed = false) const {
        const QStringView text = row_.attribute(name).value_or(QStringView());
        return decimalOr(trimmed ? text.trimmed() : text, fallback);
    }

    [[noreturn]] void fail(const QString& what) const {
        throw AppError::inFile(path_,
                               QStringLiteral("%1, row %2: %3 (the MQTT image cannot be built)")
                                   .arg(list_)
                                   .arg(row_.number())
                                   .arg(what));
    }

private:
    QStringView requiredView(const QString& name) const {
        const std::optional<QStringView> value = row_.attribute(name);
        if (!value) fail(QStringLiteral("the attribute %1 is missing").arg(name));
        return *value;
    }
    // "Y" in either case: the only texts whose upper case is "Y".
    static bool isYes(QStringView text) {
        return text.size() == 1 && (text.front() == u'Y' || text.front() == u'y');
    }

    const TopicFileRow& row_;
    const QString& path_;
    const QString& list_;
};

QString withoutLineBreaks(const QString& text) {
    return StripCrLf(text, false);
}

quint32 swapBits(const Row& row) {
    return (row.checked(QStringLiteral("Swap")) ? SwapBytesBit : 0) |
           (row.checked(QStringLiteral("Swap_Word")) ? SwapWordsBit : 0);
}

// The template keeps its line breaks here; the option that may remove them comes later.
TMQTT_Publish_Data publishRecord(const Row& row, bool withParameters) {
    TMQTT_Publish_Data r;
    r.Publish_Topic.CString = withoutLineBreaks(row.required(QStringLiteral("Topic")));
    r.Retained = row.requiredChecked(QStringLiteral("Retained")) ? 1 : 0;
    r.QoS = row.qos();
    r.Description = row.required(QStringLiteral("Mnemonic"));
    r.Options = (row.checked(QStringLiteral("OnChange")) ? OnChangeBit : 0) |
                (row.checked(QStringLiteral("OnCMD")) ? OnCommandBit : 0) |
                (row.checked(QStringLiteral("OnTimer")) ? OnTimerBit : 0) | swapBits(row);
    if (r.Options & OnTimerBit)
        r.Timer = static_cast<quint32>(row.numberOr(QStringLiteral("Time"), 0, true));
    if (withParameters) {
        r.Type_Data = static_cast<quint16>(
            DataTypeCode(row.attributeOr(QStringLiteral("DataType"), QString())));
        r.Length = static_cast<quint16>(row.numberOr(QStringLiteral("Dimension"), 4));
        r.Position = static_cast<quint32>(row.numberOr(QStringLiteral("Position"), 0));
    }
    r.Output_Template = row.attributeOr(QStringLiteral("Template"), DefaultTemplate);
    return r;
}

// The subscribe template keeps its line breaks whatever the option says.
TMQTT_Subscribe_Data subscribeRecord(const Row& row, bool withParameters) {
    TMQTT_Subscribe_Data r;
    r.Input_Template = row.attributeOr(QStringLiteral("Template"), DefaultTemplate);
    r.Type_SubData = swapBits(row);
    if (withParameters) {
        r.Type_SubData |= DataTypeCode(row.attributeOr(QStringLiteral("DataType"), QString()));
        r.Length = static_cast<quint32>(row.numberOr(QStringLiteral("Dimension"), 4));
        r.Position = static_cast<quint32>(row.numberOr(QStringLiteral("Position"), 0));
        if (const auto range = ScanBitFields(r.Input_Template)) {
            r.Position = range->Position;
            r.Length = range->Length;
        }
    }
    return r;
}

void requireList(const TopicFileReader& file, const QString& list, const QString& path) {
    if (!file.hasList(list))
        throw AppError::inFile(path, QStringLiteral("the list %1 is missing (the MQTT image "
                                                    "cannot be built)")
                                         .arg(list));
}

} // namespace

void PrepareMqttRecords(TMQTT& mqtt, const QString& topicFilePath) {
    mqtt.Topic_Filter_Count = 0;
    mqtt.Topic_Filters.clear();
    mqtt.Topic_Filter_QoS.clear();
    mqtt.Subscribe_Data.clear();
    mqtt.Publish_Topic_Count = 0;
    mqtt.Publish_Data.clear();

    if (QFileInfo::exists(topicFilePath)) {
        // Mode 0 means there was no ParGen.xml: rules carry no data type, length or position,
        // and only the first subscribe rule counts.
        const bool withParameters = mqtt.Mode != 0;
        const TopicFileReader file(
            topicFilePath, [&](const QString& list, const TopicFileRow& fileRow) {
                const Row row(fileRow, topicFilePath, list);
                if (list == TopicFileReader::PublishList) {
                    mqtt.Publish_Data.append(publishRecord(row, withParameters));
                } else if (withParameters || fileRow.number() == 1) {
                    TMQTTString filter;
                    filter.CString = withoutLineBreaks(row.required(QStringLiteral("Topic")));
                    const qint32 qos = row.qos();
                    mqtt.Topic_Filters.append(filter);
                    mqtt.Topic_Filter_QoS.append(qos);
                    mqtt.Subscribe_Data.append(subscribeRecord(row, withParameters));
                }
            });
        requireList(file, TopicFileReader::PublishList, topicFilePath);
        requireList(file, TopicFileReader::SubscribeList, topicFilePath);
        file.throwRowError(TopicFileReader::PublishList);
        file.throwRowError(TopicFileReader::SubscribeList);
        // The default template holds no line break to remove.
        if (file.allowCrLfText() != u"Y")
            for (TMQTT_Publish_Data& record : mqtt.Publish_Data)
                record.Output_Template = withoutLineBreaks(record.Output_Template);
        mqtt.Topic_Filter_Count = static_cast<qint32>(mqtt.Subscribe_Data.size());
        mqtt.Publish_Topic_Count = static_cast<qint32>(mqtt.Publish_Data.size());
    }
    LayOutMqttImage(mqtt);
}
