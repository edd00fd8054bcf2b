#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>

// What the two device images hold, read back from their bytes: the communication parameters
// by their ParGen.xml names and the rules as the converter takes them.

// One parameter that the images keep, its value written as ParGen.xml would hold it (a number
// in decimal, a flag as "0" or "1", a text as it stands).
struct ImageParameter {
    QString name;
    QString value;
};

// Whether the images hold this parameter's value as a secret: the passwords and PINs, and
// the client's private key, whose file's text the MQTT image carries. Shown only as a fact.
bool isImageSecret(const QString& name);

// The data type codes of the rule records.
namespace ImageDataType {
constexpr quint32 String = 0;
constexpr quint32 Int = 1;
constexpr quint32 Float = 2;
constexpr quint32 Base64 = 3;
constexpr quint32 SInt = 4;
} // namespace ImageDataType

// The DataType text of MQTT_Set_Topic.xml for a code ("String", "Int", ...); the number
// itself for a code no data type has.
QString imageDataTypeName(quint32 code);

// One publish rule: a 49-byte record and its texts.
struct ImagePublishRule {
    QString topic;
    bool retained = false;
    qint32 qos = 0;
    quint32 dataType = 0;
    quint32 position = 0;  // first byte of the PROFIBUS input area
    quint32 dimension = 0; // number of bytes
    QString templateText;  // the output template
    QString inputTemplate; // empty in every image the program writes
    bool onChange = false;
    bool onCommand = false;
    bool onTimer = false;
    quint32 time = 0; // the period in ms; 0 unless timed
    bool swap = false;
    bool swapWord = false;
    QString mnemonic;
    quint32 options = 0; // the whole option word
};

// One subscribe rule: its topic filter, QoS, a 27-byte record and its template.
struct ImageSubscribeRule {
    QString topic;
    qint32 qos = 0;
    quint32 dataType = 0;
    quint32 position = 0;  // first byte of the PROFIBUS output area
    quint32 dimension = 0; // number of bytes
    QString templateText;  // the input template
    bool swap = false;
    bool swapWord = false;
};

struct ImageContents {
    // bank1.bin
    quint32 paramChecksum = 0;
    // bank2.bin
    qint64 mqttLength = 0;
    quint32 mode = 0; // 0: the configuration had no ParGen.xml
    // In the order of ParGen.xml (commParamDefs).
    QList<ImageParameter> parameters;
    QList<ImagePublishRule> publish;
    QList<ImageSubscribeRule> subscribe;

    std::optional<QString> parameter(const QString& name) const;
};
