#include "common/app_error.h"
#include "common/text_index.h"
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

    void ref(MqttTextReference& text) {
        const qint64 bytes = text.text.toUtf8().size();
        text.length = static_cast<qint32>(bytes);
        text.address = bytes == 0 ? 0 : place(bytes + 1);
    }

    void table(MqttTable kind, qint32 count, quint32& add) {
        add = place(qint64(count) * tableEntrySize(kind));
    }

private:
    // Offsets past 4 GiB cannot occur with files of bounded size; such an image is refused
    // by buildMqttImage long before, by Image_Length.
    quint32 place(qint64 bytes) {
        const auto at = static_cast<quint32>(offset);
        offset += bytes;
        return at;
    }
};

} // namespace

void resetMqttRecords(MqttRecords& mqtt) {
    mqtt = MqttRecords();
    mqtt.connectData.structId = {'M', 'Q', 'T', 'C'};
    mqtt.connectData.will.structId = {'M', 'Q', 'T', 'W'};
    mqtt.connectData.mqttVersion = 4;
}

void layOutMqttImage(MqttRecords& mqtt) {
    const qsizetype n = mqtt.topicFilterCount > 0 ? mqtt.topicFilterCount : 0;
    const qsizetype m = mqtt.publishTopicCount > 0 ? mqtt.publishTopicCount : 0;
    if (mqtt.topicFilters.size() != n || mqtt.topicFilterQoS.size() != n ||
        mqtt.subscribeData.size() != n || mqtt.publishData.size() != m)
        throw AppError(TextMqttImageRuleCounts);

    // Without rules of a kind, its table addresses stay at offset 0.
    mqtt.topicFiltersAddress = 0;
    mqtt.topicFilterQoSAddress = 0;
    mqtt.subscribeDataAddress = 0;
    mqtt.publishDataAddress = 0;

    LayoutVisitor layout;
    walkMqttTextArea(mqtt, layout);
    mqtt.imageLength = layout.offset;
}
