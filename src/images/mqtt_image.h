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
// The build runs in four steps: ResetMqttRecords, the header fill from ParGen.xml
// (FillMqttHeader, part of the one pass over that file), PrepareMqttRecords, BuildMqttImage.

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
struct TMQTTString {
    QString CString;
    quint32 Address = 0; // image offset of the text, 0 when the text is empty
    qint32 Len = 0;      // UTF-8 bytes without the closing zero
};

struct TMQTTPacket_WillOption {
    std::array<char, 4> Struct_ID{};
    qint32 Struct_Version = 0;
    TMQTTString TopicName;
    TMQTTString WillMessage;
    quint8 Retained = 0;
    quint8 QoS = 0;
};

struct TMQTTPacket_ConnectData {
    std::array<char, 4> Struct_ID{};
    qint32 Struct_Version = 0;
    quint8 MQTTVersion = 0;
    TMQTTString ClientID;
    quint16 KeepAliveInterval = 0;
    quint8 CleanSession = 0;
    quint8 WillFlag = 0;
    TMQTTPacket_WillOption Will;
    TMQTTString Username;
    TMQTTString Password;
};

struct TMQTTPacket_OnConnectOptions {
    TMQTTString topicName;
    TMQTTString conn_message;
    quint8 reteined = 0;
    quint8 qos = 0;
};

// One publish rule; 49 bytes in the image. "Add" fields hold image offsets.
struct TMQTT_Publish_Data {
    QString Description;
    quint32 Desc_Add = 0;
    TMQTTString Publish_Topic;
    quint8 Retained = 0;
    qint32 QoS = 0;
    QString Input_Template;
    quint32 Input_Template_Add = 0;
    QString Output_Template;
    quint32 Output_Template_Add = 0;
    quint32 Source_IP_Address = 0;
    quint32 Position = 0;
    quint16 Length = 0;
    quint16 Type_Data = 0;
    quint32 Timer = 0;
    quint32 Options = 0;
};

// One subscribe rule; 27 bytes in the image.
struct TMQTT_Subscribe_Data {
    quint32 Position = 0;
    quint32 Length = 0;
    quint32 Type_SubData = 0;
    QString Input_Template;
    quint32 Input_Template_Add = 0;
    QString Output_Template;
    quint32 Output_Template_Add = 0;
    quint32 IP_Address = 0;
    quint16 Port = 0;
    quint8 Proto = 0;
};

// The in-memory mirror of the image. Texts are strings, "Add" fields image offsets until the
// image is written, "Len" fields UTF-8 byte counts.
struct TMQTT {
    quint32 Mode = 0;
    quint32 Time_Poll = 0;
    QString Server_Address;
    quint32 Server_Address_Add = 0;
    quint16 Server_Port = 0;
    TMQTTPacket_ConnectData Connect_Data;

    qint32 Topic_Filter_Count = 0;
    QList<TMQTTString> Topic_Filters;
    quint32 Topic_Filters_Add = 0;
    QList<qint32> Topic_Filter_QoS;
    quint32 Topic_Filter_QoS_Add = 0;
    QList<TMQTT_Subscribe_Data> Subscribe_Data;
    quint32 Subscribe_Data_Add = 0;

    qint32 Publish_Topic_Count = 0;
    QList<TMQTT_Publish_Data> Publish_Data;
    quint32 Publish_Data_Add = 0;

    quint32 TLS_Flag = 0;
    quint32 TLS_Server_Authentication = 0;
    QString TLS_Server_Cert;
    quint32 TLS_Server_Cert_Len = 0;
    quint32 TLS_Server_Cert_Add = 0;
    quint32 TLS_Client_Authentication = 0;
    QString TLS_Client_Cert;
    quint32 TLS_Client_Cert_Len = 0;
    quint32 TLS_Client_Cert_Add = 0;
    QString TLS_Client_Key;
    quint32 TLS_Client_Key_Len = 0;
    quint32 TLS_Client_Key_Add = 0;
    quint32 TLS_Client_Key_Password = 0;
    QString TLS_Client_Key_Pass;
    quint32 TLS_Client_Key_Add_Pass = 0;

    QString NTP_Server_Address;
    quint32 NTP_Server_Address_Add = 0;
    quint32 NTP_Server_Poll = 0;

    quint8 onconnectFlag = 0;
    TMQTTPacket_OnConnectOptions onconnect;
    TMQTTString topic_answer_dali;

    QString TLS_CA_Cert;
    quint32 TLS_CA_Cert_Len = 0;
    quint32 TLS_CA_Cert_Add = 0;

    // Set by the layout: the image length, i.e. the offset after the last text. Kept wide so
    // that an oversized image is measured exactly before it is refused.
    qint64 Image_Length = 0;
};

// Every field 0, empty or an empty list, except the two identifiers "MQTC" and "MQTW" and
// MQTT version 4 (MQTT 3.1.1).
void ResetMqttRecords(TMQTT& mqtt);

// Turns the rules of the one read of MQTT_Set_Topic.xml into mqtt (a missing file means no
// rules), then lays out the image (LayOutMqttImage). Throws AppError naming the file, list and
// row for a rule with a blank topic or a QoS that is not a whole number.
void PrepareMqttRecords(TMQTT& mqtt, const TopicFile& topics, const QString& topicFilePath);

// Gives every text and table its place in the image and sets Image_Length. Walks the text
// area in the same order as BuildMqttImage writes it.
void LayOutMqttImage(TMQTT& mqtt);

// Writes the laid-out image into buffer from start on and returns the position after the
// last byte. Only the bytes from start to the result are touched. An image that would pass
// highest (or the buffer's end) is refused with an AppError giving its size; nothing is
// written then.
qint64 BuildMqttImage(const TMQTT& mqtt, quint32 base, qint64 start, QByteArray& buffer,
                      qint64 highest);

// One 12-byte text reference at pos (address base + offset, or 0 for an empty text); returns
// the next position. The caller guarantees the room.
qint64 WriteStringRef(uchar* out, qint64 pos, const TMQTTString& text, quint32 base);
// The text as UTF-8 and one zero byte at pos; nothing for an empty text. Returns the next
// position. The caller guarantees the room.
qint64 WriteStringBytes(uchar* out, qint64 pos, const QString& text);
