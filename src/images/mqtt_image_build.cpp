#include "common/app_error.h"
#include "images/mqtt_image.h"
#include "images/mqtt_image_walk.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

// Little-endian writes at a running position, never at or past end.
class ImageWriter {
public:
    ImageWriter(uchar* out, qint64 pos, qint64 end) : out_(out), pos_(pos), end_(end) {}

    qint64 pos() const { return pos_; }

    void u8(quint8 v) {
        room(1);
        out_[pos_++] = v;
    }
    void u16(quint16 v) {
        u8(static_cast<quint8>(v));
        u8(static_cast<quint8>(v >> 8));
    }
    void u32(quint32 v) {
        u16(static_cast<quint16>(v));
        u16(static_cast<quint16>(v >> 16));
    }
    void i32(qint32 v) { u32(static_cast<quint32>(v)); }
    void chars(const std::array<char, 4>& id) {
        for (char c : id)
            u8(static_cast<quint8>(c));
    }
    // A text reference: the address (base + offset, 0 for an empty text), the length, the
    // address again.
    void ref(const TMQTTString& text, quint32 base) {
        const quint32 address = text.Address == 0 ? 0 : base + text.Address;
        u32(address);
        i32(text.Len);
        u32(address);
    }
    // UTF-8 and a zero byte; nothing for an empty text.
    void text(const QString& text) {
        if (text.isEmpty()) return;
        const QByteArray utf8 = text.toUtf8();
        room(utf8.size() + 1);
        std::memcpy(out_ + pos_, utf8.constData(), utf8.size());
        pos_ += utf8.size();
        out_[pos_++] = 0;
    }

private:
    void room(qint64 bytes) const {
        if (end_ - pos_ < bytes)
            throw AppError(QStringLiteral("MQTT image: a write would pass the image's end"));
    }

    uchar* out_;
    qint64 pos_;
    qint64 end_;
};

void writeHeader(ImageWriter& w, const TMQTT& m, quint32 base) {
    const TMQTTPacket_ConnectData& c = m.Connect_Data;
    w.u32(m.Mode);
    w.u32(m.Time_Poll);
    w.u32(base + m.Server_Address_Add);
    w.u16(m.Server_Port);
    w.chars(c.Struct_ID);
    w.i32(c.Struct_Version);
    w.u8(c.MQTTVersion);
    w.ref(c.ClientID, base);
    w.u16(c.KeepAliveInterval);
    w.u8(c.CleanSession);
    w.u8(c.WillFlag);
    w.chars(c.Will.Struct_ID);
    w.i32(c.Will.Struct_Version);
    w.ref(c.Will.TopicName, base);
    w.ref(c.Will.WillMessage, base);
    w.u8(c.Will.Retained);
    w.u8(c.Will.QoS);
    w.ref(c.Username, base);
    w.ref(c.Password, base);
    w.i32(m.Topic_Filter_Count);
    w.u32(base + m.Topic_Filters_Add);
    w.u32(base + m.Topic_Filter_QoS_Add);
    w.u32(base + m.Subscribe_Data_Add);
    w.i32(m.Publish_Topic_Count);
    w.u32(base + m.Publish_Data_Add);
    w.u32(m.TLS_Flag);
    w.u32(m.TLS_Server_Authentication);
    w.u32(base + m.TLS_Server_Cert_Add);
    w.u32(m.TLS_Server_Cert_Len);
    w.u32(m.TLS_Client_Authentication);
    w.u32(base + m.TLS_Client_Cert_Add);
    w.u32(m.TLS_Client_Cert_Len);
    w.u32(base + m.TLS_Client_Key_Add);
    w.u32(m.TLS_Client_Key_Len);
    w.u32(m.TLS_Client_Key_Password);
    w.u32(base + m.TLS_Client_Key_Add_Pass);
    w.u32(base + m.NTP_Server_Address_Add);
    w.u32(m.NTP_Server_Poll);
    w.u8(m.onconnectFlag);
    w.ref(m.onconnect.topicName, base);
    w.ref(m.onconnect.conn_message, base);
    w.u8(m.onconnect.reteined);
    w.u8(m.onconnect.qos);
    w.ref(m.topic_answer_dali, base);
    w.u32(base + m.TLS_CA_Cert_Add);
    w.u32(m.TLS_CA_Cert_Len);
    w.u8(0); // EmptyTextOffset: the target of every empty plain address
}

void writeSubscribeRecord(ImageWriter& w, const TMQTT_Subscribe_Data& r, quint32 base) {
    w.u32(r.Position);
    w.u32(r.Length);
    w.u32(r.Type_SubData);
    w.u32(base + r.Input_Template_Add);
    w.u32(base + r.Output_Template_Add);
    w.u32(r.IP_Address);
    w.u16(r.Port);
    w.u8(r.Proto);
}

void writePublishRecord(ImageWriter& w, const TMQTT_Publish_Data& r, quint32 base) {
    w.u32(base + r.Desc_Add);
    w.ref(r.Publish_Topic, base);
    w.u8(r.Retained);
    w.i32(r.QoS);
    w.u32(base + r.Input_Template_Add);
    w.u32(base + r.Output_Template_Add);
    w.u32(r.Source_IP_Address);
    w.u32(r.Position);
    w.u16(r.Length);
    w.u16(r.Type_Data);
    w.u32(r.Timer);
    w.u32(r.Options);
}

// Writes the text area in walk order; every text and table must land where the layout put it.
class WriteVisitor {
public:
    WriteVisitor(const TMQTT& mqtt, ImageWriter& w, qint64 start, quint32 base)
        : m_(mqtt), w_(w), start_(start), base_(base) {}

    void plain(const QString& text, const quint32& add, const quint32* = nullptr) {
        if (text.isEmpty()) return;
        expectAt(add);
        w_.text(text);
    }

    void ref(const TMQTTString& text) {
        if (text.CString.isEmpty()) return;
        expectAt(text.Address);
        w_.text(text.CString);
    }

    void table(MqttTable kind, qint32, const quint32& add) {
        expectAt(add);
        switch (kind) {
        case MqttTable::TopicFilterRefs:
            for (const TMQTTString& filter : m_.Topic_Filters)
                w_.ref(filter, base_);
            break;
        case MqttTable::TopicFilterQoS:
            for (qint32 qos : m_.Topic_Filter_QoS)
                w_.i32(qos);
            break;
        case MqttTable::SubscribeRecords:
            for (const TMQTT_Subscribe_Data& r : m_.Subscribe_Data)
                writeSubscribeRecord(w_, r, base_);
            break;
        case MqttTable::PublishRecords:
            for (const TMQTT_Publish_Data& r : m_.Publish_Data)
                writePublishRecord(w_, r, base_);
            break;
        }
    }

    void expectAt(qint64 offset) const {
        if (w_.pos() - start_ != offset)
            throw AppError(QStringLiteral("MQTT image: the text area does not match its layout "
                                          "(offset %1 expected, %2 reached)")
                               .arg(offset)
                               .arg(w_.pos() - start_));
    }

private:
    const TMQTT& m_;
    ImageWriter& w_;
    qint64 start_;
    quint32 base_;
};

} // namespace

qint64 WriteStringRef(uchar* out, qint64 pos, const TMQTTString& text, quint32 base) {
    ImageWriter w(out, pos, std::numeric_limits<qint64>::max());
    w.ref(text, base);
    return w.pos();
}

qint64 WriteStringBytes(uchar* out, qint64 pos, const QString& text) {
    ImageWriter w(out, pos, std::numeric_limits<qint64>::max());
    w.text(text);
    return w.pos();
}

qint64 BuildMqttImage(const TMQTT& mqtt, quint32 base, qint64 start, QByteArray& buffer,
                      qint64 highest) {
    if (mqtt.Image_Length < TextAreaOffset)
        throw AppError(QStringLiteral("MQTT image: the records were not laid out"));
    const qint64 last = std::min<qint64>(highest, buffer.size() - 1);
    if (start < 0 || start + mqtt.Image_Length - 1 > last)
        throw AppError(QStringLiteral("The MQTT image needs %1 bytes, but the device holds at most "
                                      "%2 bytes; shorten the topics, templates or certificates.")
                           .arg(mqtt.Image_Length)
                           .arg(std::max<qint64>(0, last - start + 1)));

    ImageWriter w(reinterpret_cast<uchar*>(buffer.data()), start, start + mqtt.Image_Length);
    writeHeader(w, mqtt, base);
    WriteVisitor area(mqtt, w, start, base);
    area.expectAt(TextAreaOffset);
    WalkMqttTextArea(mqtt, area);
    area.expectAt(mqtt.Image_Length);
    return w.pos();
}
