// PrepareMqttRecords: the image builder's own reading of MQTT_Set_Topic.xml. It differs from
// the topic editor's reader on purpose: every row of a list is taken (no stop at an empty
// topic), the QoS must be a whole number, and the rules are turned into image records.

#include "common/app_error.h"
#include "common/int_read.h"
#include "common/xml_read.h"
#include "images/mqtt_image.h"
#include "images/mqtt_image_text.h"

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
    Row(const QDomElement& element, const QString& path, const QString& list, int number)
        : element_(element), path_(path), list_(list), number_(number) {}

    std::optional<QString> attribute(const QString& name) const {
        return attributeOf(element_, name);
    }
    QString attributeOr(const QString& name, const QString& fallback) const {
        return attribute(name).value_or(fallback);
    }
    QString required(const QString& name) const {
        const auto value = attribute(name);
        if (!value) fail(QStringLiteral("the attribute %1 is missing").arg(name));
        return *value;
    }
    // Set when the attribute reads "Y" in either case; a missing attribute is not set.
    bool checked(const QString& name) const {
        return attributeOr(name, QString()).toUpper() == u"Y";
    }
    qint32 qos() const {
        const QString text = required(QStringLiteral("QoS"));
        const auto value = parseDecimal(text);
        if (!value) fail(QStringLiteral("the QoS \"%1\" is not a whole number").arg(text));
        return *value;
    }
    qint32 numberOr(const QString& name, qint32 fallback) const {
        return decimalOr(attributeOr(name, QString()), fallback);
    }

    [[noreturn]] void fail(const QString& what) const {
        throw AppError::inFile(path_,
                               QStringLiteral("%1, row %2: %3 (the MQTT image cannot be built)")
                                   .arg(list_)
                                   .arg(number_)
                                   .arg(what));
    }

private:
    QDomElement element_;
    QString path_;
    QString list_;
    int number_;
};

QString withoutLineBreaks(const QString& text) {
    return StripCrLf(text, false);
}

quint32 swapBits(const Row& row) {
    return (row.checked(QStringLiteral("Swap")) ? SwapBytesBit : 0) |
           (row.checked(QStringLiteral("Swap_Word")) ? SwapWordsBit : 0);
}

TMQTT_Publish_Data publishRecord(const Row& row, bool withParameters, bool allowCrLf) {
    TMQTT_Publish_Data r;
    r.Publish_Topic.CString = withoutLineBreaks(row.required(QStringLiteral("Topic")));
    r.Retained = row.required(QStringLiteral("Retained")).toUpper() == u"Y" ? 1 : 0;
    r.QoS = row.qos();
    r.Description = row.required(QStringLiteral("Mnemonic"));
    r.Options = (row.checked(QStringLiteral("OnChange")) ? OnChangeBit : 0) |
                (row.checked(QStringLiteral("OnCMD")) ? OnCommandBit : 0) |
                (row.checked(QStringLiteral("OnTimer")) ? OnTimerBit : 0) | swapBits(row);
    if (r.Options & OnTimerBit)
        r.Timer = static_cast<quint32>(
            decimalOr(row.attributeOr(QStringLiteral("Time"), QString()).trimmed(), 0));
    if (withParameters) {
        r.Type_Data = static_cast<quint16>(
            DataTypeCode(row.attributeOr(QStringLiteral("DataType"), QString())));
        r.Length = static_cast<quint16>(row.numberOr(QStringLiteral("Dimension"), 4));
        r.Position = static_cast<quint32>(row.numberOr(QStringLiteral("Position"), 0));
    }
    const auto templateText = row.attribute(QStringLiteral("Template"));
    r.Output_Template = templateText ? StripCrLf(*templateText, allowCrLf) : DefaultTemplate;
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

// The rows of a list: its child elements, whatever their names, in document order.
QList<QDomElement> rowsOf(const QDomNode& root, const QString& list, const QString& path) {
    const QDomElement parent = childElement(root, list);
    if (parent.isNull())
        throw AppError::inFile(path, QStringLiteral("the list %1 is missing (the MQTT image "
                                                    "cannot be built)")
                                         .arg(list));
    QList<QDomElement> rows;
    for (QDomElement e = parent.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        rows.append(e);
    return rows;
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
        const QDomDocument doc = parseXmlFile(topicFilePath);
        const QDomNode root = rootNode(doc);
        const bool allowCrLf =
            textOr(childElement(childElement(root, QStringLiteral("MQTT_Options")),
                                QStringLiteral("Option_Allow_CR_LF")),
                   QString()) == u"Y";
        // Mode 0 means there was no ParGen.xml: rules carry no data type, length or position.
        const bool withParameters = mqtt.Mode != 0;

        const QString publishList = QStringLiteral("MQTT_Publish");
        const QString subscribeList = QStringLiteral("MQTT_Subscribe");
        const QList<QDomElement> publishRows = rowsOf(root, publishList, topicFilePath);
        QList<QDomElement> subscribeRows = rowsOf(root, subscribeList, topicFilePath);
        if (!withParameters && subscribeRows.size() > 1) subscribeRows.resize(1);

        for (int i = 0; i < publishRows.size(); ++i) {
            const Row row(publishRows[i], topicFilePath, publishList, i + 1);
            mqtt.Publish_Data.append(publishRecord(row, withParameters, allowCrLf));
        }
        for (int i = 0; i < subscribeRows.size(); ++i) {
            const Row row(subscribeRows[i], topicFilePath, subscribeList, i + 1);
            TMQTTString filter;
            filter.CString = withoutLineBreaks(row.required(QStringLiteral("Topic")));
            mqtt.Topic_Filters.append(filter);
            mqtt.Topic_Filter_QoS.append(row.qos());
            mqtt.Subscribe_Data.append(subscribeRecord(row, withParameters));
        }
        mqtt.Topic_Filter_Count = static_cast<qint32>(mqtt.Subscribe_Data.size());
        mqtt.Publish_Topic_Count = static_cast<qint32>(mqtt.Publish_Data.size());
    }
    LayOutMqttImage(mqtt);
}
