#include "common/app_error.h"
#include "images/mqtt_image.h"
#include "images/mqtt_image_walk.h"

namespace {

// Hands out image offsets in walk order, from the start of the text area on.
class LayoutVisitor {
public:
    qint64 offset = TextAreaOffset;

    void plain(const QString& text, quint32& add, quint32* len = nullptr) {
        const qint64 bytes = text.toUtf8().size();
        if (len) *len = static_cast<quint32>(bytes);
        add = bytes == 0 ? EmptyTextOffset : place(bytes + 1);
    }

    void ref(TMQTTString& text) {
        const qint64 bytes = text.CString.toUtf8().size();
        text.Len = static_cast<qint32>(bytes);
        text.Address = bytes == 0 ? 0 : place(bytes + 1);
    }

    void table(MqttTable kind, qint32 count, quint32& add) {
        add = place(qint64(count) * tableEntrySize(kind));
    }

private:
    // Offsets past 4 GiB cannot occur with files of bounded size; such an image is refused
    // by BuildMqttImage long before, by Image_Length.
    quint32 place(qint64 bytes) {
        const auto at = static_cast<quint32>(offset);
        offset += bytes;
        return at;
    }
};

} // namespace

void ResetMqttRecords(TMQTT& mqtt) {
    mqtt = TMQTT();
    mqtt.Connect_Data.Struct_ID = {'M', 'Q', 'T', 'C'};
    mqtt.Connect_Data.Will.Struct_ID = {'M', 'Q', 'T', 'W'};
    mqtt.Connect_Data.MQTTVersion = 4;
}

void LayOutMqttImage(TMQTT& mqtt) {
    const qsizetype n = mqtt.Topic_Filter_Count > 0 ? mqtt.Topic_Filter_Count : 0;
    const qsizetype m = mqtt.Publish_Topic_Count > 0 ? mqtt.Publish_Topic_Count : 0;
    if (mqtt.Topic_Filters.size() != n || mqtt.Topic_Filter_QoS.size() != n ||
        mqtt.Subscribe_Data.size() != n || mqtt.Publish_Data.size() != m)
        throw AppError(QStringLiteral("MQTT image: the rule counts do not match the rule lists"));

    // Without rules of a kind, its table addresses stay at offset 0.
    mqtt.Topic_Filters_Add = 0;
    mqtt.Topic_Filter_QoS_Add = 0;
    mqtt.Subscribe_Data_Add = 0;
    mqtt.Publish_Data_Add = 0;

    LayoutVisitor layout;
    WalkMqttTextArea(mqtt, layout);
    mqtt.Image_Length = layout.offset;
}
