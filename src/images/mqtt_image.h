#pragma once

#include "topics/topic_file.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <array>

// The MQTT side of the converter as one packed little-endian image, kept by the device at
// MqttImageBase. Every text lies inside the image and every reference to a text or a table
// is an absolute device address (MqttImageBase + offset in the image).
//
// The build runs in four steps: resetMqttRecords, the header fill from ParGen.xml
// (fillMqttHeader, part of the one pass over that file), prepareMqttRecords, buildMqttImage.

constexpr quint32 MqttImageBase = 0x80000;
// The device buffer that holds the image: 512 KiB.
constexpr qint64 MqttImageBufferSize = 0x80000;
// Every empty plain address points here, at a single zero byte.
constexpr quint32 EmptyTextOffset = 220;
// The header ends with that zero byte; the text area follows.
constexpr quint32 TextAreaOffset = 221;

constexpr qint64 TextReferenceSize = 12;
constexpr qint64 TopicFilterQoSSize = 4;
constexpr qint64 SubscribeRecordSize = 27;
constexpr qint64 PublishRecordSize = 49;

// A text reference: 12 bytes in the image (address, length, address again).
struct MqttTextReference {
    QString text;
    quint32 address = 0; // image offset of the text, 0 when the text is empty
    qint32 length = 0;   // UTF-8 bytes without the closing zero
};

struct MqttWillOptions {
    std::array<char, 4> structId{};
    qint32 structVersion = 0;
    MqttTextReference topicName;
    MqttTextReference willMessage;
    quint8 retained = 0;
    quint8 qos = 0;
};

struct MqttConnectData {
    std::array<char, 4> structId{};
    qint32 structVersion = 0;
    quint8 mqttVersion = 0;
    MqttTextReference clientId;
    quint16 keepAliveInterval = 0;
    quint8 cleanSession = 0;
    quint8 willFlag = 0;
    MqttWillOptions will;
    MqttTextReference username;
    MqttTextReference password;
};

struct MqttOnConnectOptions {
    MqttTextReference topicName;
    MqttTextReference message;
    quint8 retained = 0;
    quint8 qos = 0;
};

// One publish rule; 49 bytes in the image. "Add" fields hold image offsets.
struct MqttPublishRecord {
    QString description;
    quint32 descriptionAddress = 0;
    MqttTextReference publishTopic;
    quint8 retained = 0;
    qint32 qos = 0;
    QString inputTemplate;
    quint32 inputTemplateAddress = 0;
    QString outputTemplate;
    quint32 outputTemplateAddress = 0;
    quint32 sourceIpAddress = 0;
    quint32 position = 0;
    quint16 length = 0;
    quint16 dataType = 0;
    quint32 timer = 0;
    quint32 options = 0;
};

// One subscribe rule; 27 bytes in the image.
struct MqttSubscribeRecord {
    quint32 position = 0;
    quint32 length = 0;
    quint32 subscribeDataType = 0;
    QString inputTemplate;
    quint32 inputTemplateAddress = 0;
    QString outputTemplate;
    quint32 outputTemplateAddress = 0;
    quint32 ipAddress = 0;
    quint16 port = 0;
    quint8 protocol = 0;
};

// The in-memory mirror of the image. Texts are strings, "Add" fields image offsets until the
// image is written, "Len" fields UTF-8 byte counts.
struct MqttRecords {
    quint32 mode = 0;
    quint32 pollTime = 0;
    QString serverAddress;
    quint32 serverAddressAddress = 0;
    quint16 serverPort = 0;
    MqttConnectData connectData;

    qint32 topicFilterCount = 0;
    QList<MqttTextReference> topicFilters;
    quint32 topicFiltersAddress = 0;
    QList<qint32> topicFilterQoS;
    quint32 topicFilterQoSAddress = 0;
    QList<MqttSubscribeRecord> subscribeData;
    quint32 subscribeDataAddress = 0;

    qint32 publishTopicCount = 0;
    QList<MqttPublishRecord> publishData;
    quint32 publishDataAddress = 0;

    quint32 tlsFlag = 0;
    quint32 tlsServerAuthentication = 0;
    QString tlsServerCertificate;
    quint32 tlsServerCertificateLength = 0;
    quint32 tlsServerCertificateAddress = 0;
    quint32 tlsClientAuthentication = 0;
    QString tlsClientCertificate;
    quint32 tlsClientCertificateLength = 0;
    quint32 tlsClientCertificateAddress = 0;
    QString tlsClientKey;
    quint32 tlsClientKeyLength = 0;
    quint32 tlsClientKeyAddress = 0;
    quint32 tlsClientKeyPassword = 0;
    QString tlsClientKeyPassphrase;
    quint32 tlsClientKeyPassphraseAddress = 0;

    QString ntpServerAddress;
    quint32 ntpServerAddressAddress = 0;
    quint32 ntpServerPollTime = 0;

    quint8 onConnectFlag = 0;
    MqttOnConnectOptions onConnect;
    MqttTextReference daliAnswerTopic;

    QString tlsCaCertificate;
    quint32 tlsCaCertificateLength = 0;
    quint32 tlsCaCertificateAddress = 0;

    // Set by the layout: the image length, i.e. the offset after the last text. Kept wide so
    // that an oversized image is measured exactly before it is refused.
    qint64 imageLength = 0;
};

// Every field 0, empty or an empty list, except the two identifiers "MQTC" and "MQTW" and
// MQTT version 4 (MQTT 3.1.1).
void resetMqttRecords(MqttRecords& mqtt);

// Turns the rules of the one read of MQTT_Set_Topic.xml into mqtt (a missing file means no
// rules), then lays out the image (layOutMqttImage). Throws AppError naming the file, list and
// row for a rule with a blank topic or a QoS that is not a whole number.
void prepareMqttRecords(MqttRecords& mqtt, const TopicFile& topics, const QString& topicFilePath);

// Gives every text and table its place in the image and sets Image_Length. Walks the text
// area in the same order as buildMqttImage writes it.
void layOutMqttImage(MqttRecords& mqtt);

// Writes the laid-out image into buffer from start on and returns the position after the
// last byte. Only the bytes from start to the result are touched. An image that would pass
// highest (or the buffer's end) is refused with an AppError giving its size; nothing is
// written then.
qint64 buildMqttImage(const MqttRecords& mqtt, quint32 base, qint64 start, QByteArray& buffer,
                      qint64 highest);

// One 12-byte text reference at pos (address base + offset, or 0 for an empty text); returns
// the next position. The caller guarantees the room.
qint64 writeTextReference(uchar* out, qint64 pos, const MqttTextReference& text, quint32 base);
// The text as UTF-8 and one zero byte at pos; nothing for an empty text. Returns the next
// position. The caller guarantees the room.
qint64 writeTextBytes(uchar* out, qint64 pos, const QString& text);
