/*
 * Writes a laid-out MqttRecords into a byte buffer as the packed little-endian image.
 * buildMqttImage first checks that a layout has run and that the image fits between start and the
 * lower of highest and the buffer's end. It then writes the header through an ImageWriter bounded
 * to exactly imageLength bytes. WriteVisitor then replays walkMqttTextArea and checks, at each
 * text and table, that the written position equals the offset the layout gave it. Image offsets
 * become device addresses by adding base as they are written.
 */
#include "common/app_error.h"
#include "common/text_index.h"
#include "images/mqtt_image.h"
#include "images/mqtt_image_walk.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

// Little-endian writes at a running position, never at or past end.
class ImageWriter {
public:
    // end is exclusive, so a write must stay below it: with pos 100 and end 104 a u32 fits, and
    // the next u8 throws.
    ImageWriter(uchar* out, qint64 pos, qint64 end) : out_(out), pos_(pos), end_(end) {}

    qint64 pos() const { return pos_; }

    void u8(quint8 v) {
        room(1);
        out_[pos_++] = v;
    }
    // Built from u8 so that every byte passes room; the low byte comes first, so u32 0x11223344 is
    // written as 44 33 22 11.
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
    void ref(const MqttTextReference& text, quint32 base) {
        // Offset 0 marks an empty text in a reference, so it stays 0 instead of becoming base; a
        // text at offset 300 with base 0x80000 is written as 0x8012C.
        const quint32 address = text.address == 0 ? 0 : base + text.address;
        u32(address);
        i32(text.length);
        u32(address);
    }
    // UTF-8 and a zero byte; nothing for an empty text.
    void text(const QString& text) {
        if (text.isEmpty()) return;
        const QByteArray utf8 = text.toUtf8();
        // One check covers the text and its zero byte, so a text that would overrun throws before
        // any of its bytes is copied.
        room(utf8.size() + 1);
        std::memcpy(out_ + pos_, utf8.constData(), utf8.size());
        pos_ += utf8.size();
        out_[pos_++] = 0;
    }

private:
    void room(qint64 bytes) const {
        // The subtraction form keeps the check from overflowing when end is the qint64 maximum
        // that the free writers use.
        if (end_ - pos_ < bytes) throw AppError(TextMqttImagePastEnd);
    }

    uchar* out_;
    qint64 pos_;
    qint64 end_;
};

// The field order here is the byte order of the header, and the fields must total TextAreaOffset
// (221) bytes, which buildMqttImage checks next. Plain addresses add base with no zero test,
// because the layout gives an empty plain text EmptyTextOffset, the zero byte written last.
void writeHeader(ImageWriter& w, const MqttRecords& m, quint32 base) {
    const MqttConnectData& c = m.connectData;
    w.u32(m.mode);
    w.u32(m.pollTime);
    w.u32(base + m.serverAddressAddress);
    w.u16(m.serverPort);
    w.chars(c.structId);
    w.i32(c.structVersion);
    w.u8(c.mqttVersion);
    w.ref(c.clientId, base);
    w.u16(c.keepAliveInterval);
    w.u8(c.cleanSession);
    w.u8(c.willFlag);
    w.chars(c.will.structId);
    w.i32(c.will.structVersion);
    w.ref(c.will.topicName, base);
    w.ref(c.will.willMessage, base);
    w.u8(c.will.retained);
    w.u8(c.will.qos);
    w.ref(c.username, base);
    w.ref(c.password, base);
    w.i32(m.topicFilterCount);
    w.u32(base + m.topicFiltersAddress);
    w.u32(base + m.topicFilterQoSAddress);
    w.u32(base + m.subscribeDataAddress);
    w.i32(m.publishTopicCount);
    w.u32(base + m.publishDataAddress);
    w.u32(m.tlsFlag);
    w.u32(m.tlsServerAuthentication);
    w.u32(base + m.tlsServerCertificateAddress);
    w.u32(m.tlsServerCertificateLength);
    w.u32(m.tlsClientAuthentication);
    w.u32(base + m.tlsClientCertificateAddress);
    w.u32(m.tlsClientCertificateLength);
    w.u32(base + m.tlsClientKeyAddress);
    w.u32(m.tlsClientKeyLength);
    w.u32(m.tlsClientKeyPassword);
    w.u32(base + m.tlsClientKeyPassphraseAddress);
    w.u32(base + m.ntpServerAddressAddress);
    w.u32(m.ntpServerPollTime);
    w.u8(m.onConnectFlag);
    w.ref(m.onConnect.topicName, base);
    w.ref(m.onConnect.message, base);
    w.u8(m.onConnect.retained);
    w.u8(m.onConnect.qos);
    w.ref(m.daliAnswerTopic, base);
    w.u32(base + m.tlsCaCertificateAddress);
    w.u32(m.tlsCaCertificateLength);
    w.u8(0); // EmptyTextOffset: the target of every empty plain address
}

// Six u32, one u16 and one u8 make the 27 bytes of SubscribeRecordSize.
void writeSubscribeRecord(ImageWriter& w, const MqttSubscribeRecord& r, quint32 base) {
    w.u32(r.position);
    w.u32(r.length);
    w.u32(r.subscribeDataType);
    w.u32(base + r.inputTemplateAddress);
    w.u32(base + r.outputTemplateAddress);
    w.u32(r.ipAddress);
    w.u16(r.port);
    w.u8(r.protocol);
}

// 4 + 12 + 1 + 4 + 4 + 4 + 4 + 4 + 2 + 2 + 4 + 4 makes the 49 bytes of PublishRecordSize.
void writePublishRecord(ImageWriter& w, const MqttPublishRecord& r, quint32 base) {
    w.u32(base + r.descriptionAddress);
    w.ref(r.publishTopic, base);
    w.u8(r.retained);
    w.i32(r.qos);
    w.u32(base + r.inputTemplateAddress);
    w.u32(base + r.outputTemplateAddress);
    w.u32(r.sourceIpAddress);
    w.u32(r.position);
    w.u16(r.length);
    w.u16(r.dataType);
    w.u32(r.timer);
    w.u32(r.options);
}

// Writes the text area in walk order; every text and table must land where the layout put it.
class WriteVisitor {
public:
    WriteVisitor(const MqttRecords& mqtt, ImageWriter& w, qint64 start, quint32 base)
        : m_(mqtt), w_(w), start_(start), base_(base) {}

    // Empty texts take no bytes and skip the position check, matching the layout, which gives them
    // no place in the text area.
    void plain(const QString& text, const quint32& add, const quint32* = nullptr) {
        if (text.isEmpty()) return;
        expectAt(add);
        w_.text(text);
    }

    void ref(const MqttTextReference& text) {
        if (text.text.isEmpty()) return;
        expectAt(text.address);
        w_.text(text.text);
    }

    // The count is not needed because the lists were matched to the counts by layOutMqttImage.
    // Only the table's start is checked; its end is checked by the next expectAt.
    void table(MqttTable kind, qint32, const quint32& add) {
        expectAt(add);
        switch (kind) {
        case MqttTable::TopicFilterRefs:
            for (const MqttTextReference& filter : m_.topicFilters)
                w_.ref(filter, base_);
            break;
        case MqttTable::TopicFilterQoS:
            for (qint32 qos : m_.topicFilterQoS)
                w_.i32(qos);
            break;
        case MqttTable::SubscribeRecords:
            for (const MqttSubscribeRecord& r : m_.subscribeData)
                writeSubscribeRecord(w_, r, base_);
            break;
        case MqttTable::PublishRecords:
            for (const MqttPublishRecord& r : m_.publishData)
                writePublishRecord(w_, r, base_);
            break;
        }
    }

    // Positions are measured from start, so they compare directly with image offsets; the error
    // gives the expected offset and the actual one.
    void expectAt(qint64 offset) const {
        if (w_.pos() - start_ != offset)
            throw AppError(TextMqttImageTextArea,
                           {QString::number(offset), QString::number(w_.pos() - start_)});
    }

private:
    const MqttRecords& m_;
    ImageWriter& w_;
    qint64 start_;
    quint32 base_;
};

} // namespace

qint64 writeTextReference(uchar* out, qint64 pos, const MqttTextReference& text, quint32 base) {
    // With the qint64 maximum as end, room never refuses, so the caller must supply the 12 bytes.
    ImageWriter w(out, pos, std::numeric_limits<qint64>::max());
    w.ref(text, base);
    return w.pos();
}

qint64 writeTextBytes(uchar* out, qint64 pos, const QString& text) {
    ImageWriter w(out, pos, std::numeric_limits<qint64>::max());
    w.text(text);
    return w.pos();
}

qint64 buildMqttImage(const MqttRecords& mqtt, quint32 base, qint64 start, QByteArray& buffer,
                      qint64 highest) {
    // A record that has never been laid out has imageLength 0 after resetMqttRecords, which is
    // below 221 and is refused here.
    if (mqtt.imageLength < TextAreaOffset) throw AppError(TextMqttImageNotLaidOut);
    // last is the highest writable index. With a 0x80000-byte buffer, start 0 and imageLength
    // 0x80001, the last byte would be 0x80000 > 0x7FFFF, so the image is refused with room
    // 0x80000.
    const qint64 last = std::min<qint64>(highest, buffer.size() - 1);
    if (start < 0 || start + mqtt.imageLength - 1 > last)
        throw AppError(TextMqttImageTooLarge,
                       {QString::number(mqtt.imageLength),
                        QString::number(std::max<qint64>(0, last - start + 1))});

    // end is start plus imageLength, so a text that grew after the layout throws instead of
    // writing past the laid-out length.
    ImageWriter w(reinterpret_cast<uchar*>(buffer.data()), start, start + mqtt.imageLength);
    writeHeader(w, mqtt, base);
    WriteVisitor area(mqtt, w, start, base);
    // Confirms that the header came out exactly TextAreaOffset bytes long.
    area.expectAt(TextAreaOffset);
    walkMqttTextArea(mqtt, area);
    // Confirms that the text area ended exactly where the layout said the image ends.
    area.expectAt(mqtt.imageLength);
    return w.pos();
}
