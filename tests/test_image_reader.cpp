// The device images read back (image_reader): bytes written out by hand read to their values,
// damaged and truncated images refused at the offset, and every configuration of the tests and
// a thousand generated ones compiled and read back to their configuration's values. Then the
// same through the tool: inspect and diff against a folder of images.

#include "../bench/largest_configuration.h"
#include "common/app_error.h"
#include "common/int_read.h"
#include "common/text_index.h"
#include "configuration/configuration_snapshot.h"
#include "image_reader/image_reader.h"
#include "images/image_compiler.h"
#include "params/comm_params_file.h"
#include "params/comm_params_schema.h"
#include "params/param_names.h"
#include "support/cli_run.h"
#include "support/par_gen_files.h"
#include "support/test_support.h"
#include "support/topic_files.h"
#include "support/unusual_comm_params.h"
#include "texts/text_table.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// ---- Images written out by hand ----

// bank1.bin: cable 10.0.0.57 / 255.255.0.0, gateway 10.0.0.1 (enabled), 100 output and 244
// input bytes, station 7, SSID "plant", pass phrase "pw", DHCP on both interfaces, access
// point with DHCP server, WPA2, first address 192.168.0.200, 86400 s, 5 clients, channel 0
// (automatic), Wi-Fi 192.168.0.100 / 255.255.255.0 without gateway, name "line7", DNS
// 1.1.1.1 and 8.8.4.4. The checksum 7126 is the sum of the bytes before it.
QByteArray handBank1() {
    // Every byte the field list does not set stays zero.
    QByteArray image(2048, '\0');
    // Each entry is an offset and the bytes to put there as hex text; QByteArray::fromHex skips
    // the spaces.
    const QList<std::pair<int, const char*>> fields = {
        {0x000, "90 D0 03 00 90 D0 03 00"}, // 250000, 250000
        {0x00C, "80 25 00 00"},             // 9600
        {0x028, "0A 00 00 39 FF FF 00 00 0A 00 00 01 10 27 11 27 11 27"},
        {0x074, "64 00 00 00 F4 00 00 00"},
        {0x081, "07"},
        {0x1B4, "08 08 08 08 08 08 08 08"},
        {0x47C, "70 6C 61 6E 74"}, // plant
        {0x49C, "70 77"},          // pw
        {0x4E8, "03 00"},
        {0x4EA, "01 02 C0 A8 00 C8 FF FF FF 00 80 51 01 00 05 00 00 01"},
        {0x4FC, "C0 A8 00 64 FF FF FF 00 FF FF FF FF"},
        {0x514, "6C 69 6E 65 37"}, // line7
        {0x53C, "08 08 04 04"},
        {0x58C, "01 01 01 01"},
        {0x590, "00 00 08 00"},
        {0x7FC, "D6 1B 00 00"}, // 7126
    };
    // replace with the same length overwrites in place, so the image keeps its 2048 bytes.
    for (const auto& [offset, hex] : fields) {
        const QByteArray bytes = QByteArray::fromHex(hex);
        image.replace(offset, bytes.size(), bytes);
    }
    return image;
}

// bank2.bin, 343 bytes: mode 2, poll time 10, server "b" port 1883, client "c", keep-alive
// 60, clean session, password "p", NTP poll 1000; one subscribe rule ("s/1", QoS 1, bytes 4
// and 5, SInt with swapped bytes, "$VALUE$") and one publish rule ("t", retained, QoS 2,
// bytes 3 and 4, Int, on change and every 1000 ms with swapped words, "$VALUE$", "m").
QByteArray handBank2() {
    // As the inline comments show by pairing DD000800 with offset 221, each address field gives
    // the offset in its low two bytes. A text reference is address, length, address, for example
    // DF000800 01000000 DF000800 for the one-character client id "c".
    return QByteArray::fromHex(
        // 0: mode, poll time, server address 221, port
        "02000000 0A000000 DD000800 5B07"
        // 14: MQTC, version 0, MQTT 4, client id "c" at 223, keep-alive 60, clean 1, will 0
        "4D515443 00000000 04 DF000800 01000000 DF000800 3C00 01 00"
        // 39: MQTW, version 0, will topic and message empty, retained 0, QoS 0
        "4D515457 00000000 000000000000000000000000 000000000000000000000000 00 00"
        // 73: username empty, password "p" at 225
        "000000000000000000000000 E1000800 01000000 E1000800"
        // 97: one subscribe rule: filters 227, QoS 243, records 247; one publish rule: 282
        "01000000 E3000800 F3000800 F7000800 01000000 1A010800"
        // 121: TLS off, no certificates, keys or pass phrase (all at the zero byte 220)
        "00000000 00000000 DC000800 00000000 00000000 DC000800 00000000 DC000800 00000000"
        "00000000 DC000800"
        // 165: NTP server empty, poll 1000, no connection message, QoS 0
        "DC000800 E8030000 00 000000000000000000000000 000000000000000000000000 00 00"
        // 200: DALI answer topic empty, CA certificate empty, the zero byte
        "000000000000000000000000 DC000800 00000000 00"
        // 221: "b", "c", "p"
        "6200 6300 7000"
        // 227: filter reference to "s/1" at 239, the text, QoS 1
        "EF000800 03000000 EF000800 732F3100 01000000"
        // 247: subscribe record: position 4, length 2, type 0x104, template 274, output empty
        "04000000 02000000 04010000 12010800 DC000800 00000000 0000 00"
        // 274: "$VALUE$"
        "2456414C554524 00"
        // 282: publish record: "m" at 331, topic "t" at 333, retained, QoS 2, input empty,
        // output 335, source 0, position 3, length 2, Int, 1000 ms, options 0x205
        "4B010800 4D010800 01000000 4D010800 01 02000000 DC000800 4F010800 00000000"
        "03000000 0200 0100 E8030000 05020000"
        // 331: "m", "t", "$VALUE$"
        "6D00 7400 2456414C554524 00");
}

// A parameter the reader did not produce reads as "(missing)", so absence can be compared like any
// other text.
QString value(const ImageContents& contents, const char* name) {
    return contents.parameter(QLatin1String(name)).value_or(QStringLiteral("(missing)"));
}

// The checksum made right again after a change, so that the check behind it is reached.
QByteArray withChecksum(QByteArray image) {
    // Adds the bytes before 0x7FC as unsigned 8-bit values and stores the sum little-endian in the
    // last four bytes; a sum of 7126 (0x1BD6) is stored as D6 1B 00 00, as in handBank1.
    quint32 sum = 0;
    for (int i = 0; i < 0x7FC; ++i)
        sum += quint8(image[i]);
    for (int i = 0; i < 4; ++i)
        image[0x7FC + i] = char(sum >> (8 * i));
    return image;
}

// Overwrites bytes starting at offset with the decoded hex, without changing the length; the
// checksum is left as it was unless withChecksum is applied afterwards.
QByteArray patched(QByteArray image, int offset, const char* hex) {
    const QByteArray bytes = QByteArray::fromHex(hex);
    image.replace(offset, bytes.size(), bytes);
    return image;
}

// ---- What a configuration's images must say ----

// The data type code of a DataType text, as the device reads it.
quint32 typeCode(const QString& text) {
    // Trims and upper-cases the text first, so " sint " gives 4, while "String", "Word" and an
    // empty text all give 0.
    const QString t = text.trimmed().toUpper();
    if (t == QLatin1String("INT")) return 1;
    if (t == QLatin1String("FLOAT")) return 2;
    if (t == QLatin1String("BASE64")) return 3;
    if (t == QLatin1String("SINT")) return 4;
    return 0;
}

// Only "Y" or "y" count as yes; the text is not trimmed, so " Y" and an empty text are both no.
bool yes(const QString& text) {
    return text.toUpper() == QLatin1String("Y");
}

QString withoutLineBreaks(QString text) {
    return text.remove(u'\r').remove(u'\n');
}

// Compares each value the images keep with the configuration's, where its text can be read
// (a number in plain decimal); collects every mismatch and counts the values compared.
class ReadBackCheck {
public:
    // Keeps references to the configuration and the contents, so both must outlive the check;
    // readBack builds and runs it within one call.
    ReadBackCheck(const ConfigurationSnapshot& configuration, const ImageContents& contents,
                  const QString& label)
        : config_(configuration), contents_(contents), label_(label) {}

    // With ParGen.xml the parameters are compared; without it only the mode must read 0. The rules
    // are compared in both cases.
    void run() {
        if (config_.parGen.present) {
            checkParameters();
        } else {
            same(QStringLiteral("mode"), contents_.mode, 0u);
        }
        checkRules();
    }

    // Holds one line per differing value, each starting with the label, and is read by the caller
    // after run.
    QStringList mismatches;
    int compared = 0;

private:
    std::optional<QString> stored(const QString& name) const {
        return config_.parGen.storedText(name);
    }
    // Reads the text through parseDecimal as a 32-bit number; when that gives nothing, the caller
    // skips the value instead of guessing what the image holds.
    std::optional<qint64> number(const QString& name) const {
        const std::optional<QString> text = stored(name);
        if (!text) return std::nullopt;
        const std::optional<qint32> n = parseDecimal(*text);
        if (!n) return std::nullopt;
        return *n;
    }
    // Only the exact text "1" counts, so "01" and "Y" are false.
    bool flag(const QString& name) const { return stored(name) == QStringLiteral("1"); }

    // Counts every comparison, including the equal ones, and records only the values that differ.
    template <class T> void same(const QString& what, const T& actual, const T& expected) {
        ++compared;
        if (actual != expected)
            mismatches.append(QStringLiteral("%1: %2: image %3, configuration %4")
                                  .arg(label_, what)
                                  .arg(actual)
                                  .arg(expected));
    }
    // A parameter missing from the image compares as "(missing)", so it differs from any expected
    // text.
    void param(const QString& name, const QString& expected) {
        same(name, contents_.parameter(name).value_or(QStringLiteral("(missing)")), expected);
    }
    // Expects the image to carry no parameter of that name at all.
    void absent(const QString& name) {
        same(name, contents_.parameter(name).value_or(QStringLiteral("(missing)")),
             QStringLiteral("(missing)"));
    }
    // A number field of `bits` bits: the low bits of the configuration's number.
    void numberField(const char* name, int bits) {
        const QString n = QLatin1String(name);
        if (const std::optional<qint64> v = number(n)) {
            const quint64 mask = bits == 32 ? 0xFFFFFFFFu : (quint64(1) << bits) - 1;
            param(n, QString::number(quint64(*v) & mask));
        }
    }
    // Compares each numeric octet cut to its low 8 bits, for example 300 gives 44; an octet that
    // is not a number is skipped on its own.
    void octets(const char* prefix) {
        for (int i = 1; i <= 4; ++i) {
            const QString name = QLatin1String(prefix) + QString::number(i);
            if (const std::optional<qint64> v = number(name))
                param(name, QString::number(quint64(*v) & 0xFF));
        }
    }
    // All four octets as numbers, each cut to 8 bits; nothing when one is not a number.
    std::optional<QList<int>> allOctets(const char* prefix) const {
        QList<int> result;
        for (int i = 1; i <= 4; ++i) {
            const std::optional<qint64> v = number(QLatin1String(prefix) + QString::number(i));
            if (!v) return std::nullopt;
            result.append(int(quint64(*v) & 0xFF));
        }
        return result;
    }
    // A gateway switched off must read back as flag 0 with no first octet. When it is switched on
    // and all four octets are numbers, the flag must read 1 and each octet must match.
    void gateway(const char* flagName, const char* prefix) {
        const QString flagText = QLatin1String(flagName);
        if (!flag(flagText)) {
            param(flagText, QStringLiteral("0"));
            absent(QLatin1String(prefix) + u'1');
            return;
        }
        const std::optional<QList<int>> o = allOctets(prefix);
        // 255.255.255.255 is the disabled gateway's value: the image cannot tell them apart.
        if (!o || *o == QList<int>{255, 255, 255, 255}) return;
        param(flagText, QStringLiteral("1"));
        octets(prefix);
    }
    // A text holding a NUL or a character beyond Latin-1 is not compared; any other text must read
    // back cut to width characters, 32 for the SSID.
    void latin1Text(const char* name, int width) {
        const QString text = stored(QLatin1String(name)).value_or(QString());
        for (QChar c : text)
            if (c.unicode() == 0 || c.unicode() > 0xFF) return;
        param(QLatin1String(name), text.left(width));
    }
    void text(const char* name) {
        param(QLatin1String(name), stored(QLatin1String(name)).value_or(QString()));
    }
    // A certificate: the file's text with every line ended by CR LF, or the name itself.
    void certificate(const char* name) {
        const QString fileName = stored(QLatin1String(name)).value_or(QString());
        QFile file(QDir(config_.files.certificatesDir).filePath(fileName));
        if (fileName.isEmpty() || !file.open(QIODevice::ReadOnly)) {
            param(QLatin1String(name), fileName);
            return;
        }
        QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
        if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
        QString expected;
        for (QString line : lines) {
            if (line.endsWith(u'\r')) line.chop(1);
            expected += line + QStringLiteral("\r\n");
        }
        param(QLatin1String(name), expected);
    }

    void checkParameters() {
        namespace N = ParamName;
        namespace A = ParamAddress;
        // Address octet groups are named by ParamAddress prefixes, which octets extends with 1 to
        // 4, while single values use ParamName.
        octets(A::EthernetIp);
        octets(A::EthernetMask);
        gateway(N::EthernetEnableGateway, A::EthernetGateway);
        numberField(N::ConverterOutputBytes, 32);
        numberField(N::ConverterInputBytes, 32);
        numberField(N::ProfibusIdDevice, 8);
        latin1Text(N::WiFiSsid, 32);
        latin1Text(N::WiFiPassword, 64);
        latin1Text(N::EthConnDeviceName, 31);
        param(QLatin1String(N::EthConnDhcpCable),
              flag(QLatin1String(N::EthConnDhcpCable)) ? "1" : "0");
        param(QLatin1String(N::EthConnDhcpWiFi),
              flag(QLatin1String(N::EthConnDhcpWiFi)) ? "1" : "0");
        numberField(N::WiFiType, 8);
        // The access-point group is there exactly in access-point mode.
        const bool accessPoint = value(contents_, N::WiFiType) == QLatin1String("0");
        same(QStringLiteral("access-point group"),
             contents_.parameter(QLatin1String(N::WiFiEnableDhcp)).has_value(), accessPoint);
        if (accessPoint) {
            numberField(N::WiFiEnableDhcp, 8);
            numberField(N::WiFiSecureType, 8);
            numberField(N::WiFiChannel, 8);
            numberField(N::WiFiLeaseTime, 32);
            // The expected value is ((n + 1) & 0xFF) - 1: 4 gives 4 and 255 gives -1.
            if (const std::optional<qint64> p = number(QLatin1String(N::WiFiMaxClient)))
                param(QLatin1String(N::WiFiMaxClient),
                      QString::number(int((quint64(*p) + 1) & 0xFF) - 1));
            // Packed: an octet above 255 spills into the next, so only 0 to 255 compare.
            for (const char* prefix : {A::WiFiDhcpFirstIp, A::WiFiDhcpMask}) {
                // Each group is compared only when all four octets are numbers from 0 to 255.
                bool plain = true;
                for (int i = 1; i <= 4; ++i) {
                    const std::optional<qint64> v =
                        number(QLatin1String(prefix) + QString::number(i));
                    plain = plain && v && *v >= 0 && *v <= 255;
                }
                if (plain) octets(prefix);
            }
        }
        octets(A::WiFiIp);
        octets(A::WiFiMask);
        gateway(N::WiFiEnableGateway, A::WiFiGateway);
        if (!flag(QLatin1String(N::EthConnEnableDns))) {
            param(QLatin1String(N::EthConnEnableDns), QStringLiteral("0"));
        } else {
            const auto primary = allOctets(A::EthConnPrimaryDns);
            const auto secondary = allOctets(A::EthConnSecondaryDns);
            const QList<int> zero{0, 0, 0, 0};
            if (primary && secondary && (*primary != zero || *secondary != zero)) {
                param(QLatin1String(N::EthConnEnableDns), QStringLiteral("1"));
                octets(A::EthConnPrimaryDns);
                octets(A::EthConnSecondaryDns);
            }
        }

        param(QLatin1String(N::MqttEnableSingleSubscribe),
              flag(QLatin1String(N::MqttEnableSingleSubscribe)) ? "1" : "0");
        numberField(N::MqttAsyncSendTime, 32);
        numberField(N::MqttServerPort, 16);
        numberField(N::MqttKeepAlive, 16);
        for (const char* name :
             {N::MqttCleanSession, N::MqttWillFlag, N::MqttWillRetained, N::MqttWillQos,
              N::MqttPublishTopicConnection, N::MqttConnectionRetained})
            numberField(name, 8);
        for (const char* name :
             {N::TlsEnable, N::TlsEnableServerAuth, N::TlsEnableClientAuth, N::NtpPollTime})
            numberField(name, 32);
        for (const char* name :
             {N::MqttServerUrl, N::MqttClientId, N::MqttWillTopicName, N::MqttWillMessage,
              N::MqttUsername, N::MqttPassword, N::TlsClientAuthKeyPassword, N::NtpServerUrl,
              N::MqttConnectionTopicName, N::MqttConnectionMessage})
            text(name);
        for (const char* name : {N::TlsServerAuthCertificate, N::TlsClientCaCertificate,
                                 N::TlsClientAuthCertificate, N::TlsClientAuthKey})
            certificate(name);
    }

    // Compares the counts first and then only the pairs that exist on both sides, so a count
    // mismatch is reported without going past the end of either list.
    void checkRules() {
        const TopicTable& table = config_.topics.table;
        const bool withParameters = config_.parGen.present;
        same(QStringLiteral("publish rules"), contents_.publish.size(), table.publish.size());
        for (qsizetype i = 0; i < std::min(contents_.publish.size(), table.publish.size()); ++i) {
            const PublishRule& rule = table.publish[i];
            const ImagePublishRule& read = contents_.publish[i];
            const QString row = QStringLiteral("publish %1 ").arg(i + 1);
            same(row + "Topic", read.topic, withoutLineBreaks(rule.topic));
            same(row + "Retained", read.retained, yes(rule.retained));
            same(row + "QoS", read.qos, *parseDecimal(rule.qos));
            same(row + "OnChange", read.onChange, yes(rule.onChange));
            same(row + "OnCMD", read.onCommand, yes(rule.onCommand));
            same(row + "OnTimer", read.onTimer, yes(rule.onTimer));
            same(row + "Swap", read.swap, yes(rule.swap));
            same(row + "Swap_Word", read.swapWord, yes(rule.swapWord));
            // Time counts only with OnTimer set; a text that is not a number, or an empty one,
            // gives 0, and " 250 " is trimmed to 250.
            same(row + "Time", read.time,
                 yes(rule.onTimer) ? quint32(decimalOr(rule.time.trimmed(), 0)) : 0u);
            // Line breaks in the template are kept only when the topic file allows CR LF;
            // otherwise both are stripped.
            same(row + "Template", read.templateText,
                 table.allowLineBreaks ? rule.templateText : withoutLineBreaks(rule.templateText));
            same(row + "Mnemonic", read.mnemonic, rule.mnemonic);
            same(row + "DataType", read.dataType, withParameters ? typeCode(rule.dataType) : 0u);
            // Without a number the dimension defaults to 4 and is cut to 16 bits, so "abc" gives 4
            // and "70000" gives 4464; without parameters the field must read 0.
            same(row + "Dimension", read.dimension,
                 withParameters ? quint32(quint16(decimalOr(rule.dimension, 4))) : 0u);
            same(row + "Position", read.position,
                 withParameters ? quint32(decimalOr(rule.position, 0)) : 0u);
        }
        // Without ParGen.xml the converter takes the first subscribe rule only.
        const qsizetype subscribe = withParameters ? table.subscribe.size()
                                                   : std::min<qsizetype>(table.subscribe.size(), 1);
        same(QStringLiteral("subscribe rules"), contents_.subscribe.size(), subscribe);
        for (qsizetype i = 0; i < std::min(contents_.subscribe.size(), subscribe); ++i) {
            const SubscribeRule& rule = table.subscribe[i];
            const ImageSubscribeRule& read = contents_.subscribe[i];
            const QString row = QStringLiteral("subscribe %1 ").arg(i + 1);
            same(row + "Topic", read.topic, withoutLineBreaks(rule.topic));
            same(row + "QoS", read.qos, *parseDecimal(rule.qos));
            same(row + "Swap", read.swap, yes(rule.swap));
            same(row + "Swap_Word", read.swapWord, yes(rule.swapWord));
            same(row + "Template", read.templateText, rule.templateText);
            same(row + "DataType", read.dataType, withParameters ? typeCode(rule.dataType) : 0u);
            // Bit fields in the template say which bytes the rule writes.
            if (!withParameters || rule.templateText.contains(u'@')) continue;
            same(row + "Dimension", read.dimension, quint32(decimalOr(rule.dimension, 4)));
            same(row + "Position", read.position, quint32(decimalOr(rule.position, 0)));
        }
    }

    const ConfigurationSnapshot& config_;
    const ImageContents& contents_;
    QString label_;
};

// ---- Generated configurations ----

QString attribute(const QString& text) {
    // Line feeds and tabs become character references because an XML parser turns those characters
    // in attribute values into spaces; toHtmlEscaped handles &, <, > and the double quote.
    QString out = text.toHtmlEscaped();
    out.replace(u'\n', QStringLiteral("&#10;")).replace(u'\t', QStringLiteral("&#9;"));
    return out;
}

class ConfigurationGenerator {
public:
    // A fixed seed makes the generator produce the same sequence of configurations on every run.
    explicit ConfigurationGenerator(quint32 seed) : random_(seed) {}

    QString pick(const QStringList& items) { return items.at(random_.bounded(items.size())); }
    // True with the given probability, since bounded(100) is uniform over 0 to 99.
    bool chance(int percent) { return int(random_.bounded(100)) < percent; }

    QString text(int maxLength) {
        // The characters mix XML specials, Latin-1 and other non-ASCII letters, tab and line feed,
        // so escaping, line-break stripping and the Latin-1 rule all get exercised.
        static const QString characters =
            QStringLiteral("abcxyzABC019 -_/.:<>&\"'#+=@$%\u00e9\u00fc\u00ff\u20ac\u2713\t\n");
        QString s;
        // The length is uniform from 0 to maxLength, so empty texts come up too.
        const int length = int(random_.bounded(maxLength + 1));
        for (int i = 0; i < length; ++i)
            s += characters.at(random_.bounded(characters.size()));
        return s;
    }
    QString number() {
        // Picks one of six kinds with equal odds: 0 or 1, a byte, a value above 16 bits, a
        // negative, any non-negative 32-bit number, or a text that is not plain decimal.
        switch (random_.bounded(6)) {
        case 0:
            return QString::number(random_.bounded(2));
        case 1:
            return QString::number(random_.bounded(256));
        case 2:
            return QString::number(random_.bounded(70000));
        case 3:
            return QString::number(-qint64(random_.bounded(300)));
        case 4:
            return QString::number(random_.bounded(std::numeric_limits<qint32>::max()));
        default:
            return pick({QString(), QStringLiteral("x"), QStringLiteral(" 7"),
                         QStringLiteral("0x10"), QStringLiteral("99999999999")});
        }
    }

    // Includes each parameter with a 75% chance. A value is a number half the time, "0", "1" or
    // "01" a fifth of the time, and a text of up to 40 characters otherwise.
    QByteArray parGen() {
        QList<std::pair<QString, QString>> elements;
        for (const ParamDef& def : commParamDefs()) {
            if (!chance(75)) continue;
            // A certificate is named by a file name every system can hold.
            if (def.name.contains(QLatin1String("Certificate")) ||
                def.name == QLatin1String(ParamName::TlsClientAuthKey)) {
                // One of three certificate names, one of them with a space, or empty; none of
                // these files exists, so the check expects the name itself in the image.
                elements.append({def.name, pick({QString(), QStringLiteral("ca.pem"),
                                                 QStringLiteral("client key.crt")})});
                continue;
            }
            QString v;
            const int kind = int(random_.bounded(10));
            if (kind < 5)
                v = number();
            else if (kind < 7)
                v = pick({QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("01")});
            else
                v = text(40);
            elements.append({def.name, v});
        }
        return ::parGen(elements);
    }

    // Builds 0 to 6 publish and 0 to 6 subscribe rules. The publish row has 14 placeholders and a
    // multi-argument arg takes at most nine, so the first call fills %1 to %9 and the second fills
    // the rest, which are then the lowest left.
    QByteArray topicFile() {
        QByteArray publish;
        QByteArray subscribe;
        const int publishRules = int(random_.bounded(7));
        for (int i = 0; i < publishRules; ++i)
            publish +=
                QStringLiteral("<row Topic=\"%1\" Retained=\"%2\" QoS=\"%3\" DataType=\"%4\" "
                               "Dimension=\"%5\" Position=\"%6\" Template=\"%7\" "
                               "OnChange=\"%8\" OnCMD=\"%9\" OnTimer=\"%10\" Time=\"%11\" "
                               "Swap=\"%12\" Swap_Word=\"%13\" Mnemonic=\"%14\"/>")
                    .arg(attribute(topic()), yesNo(), qos(), dataType(), dimension(), position(),
                         attribute(templateText(false)), yesNo(), yesNo())
                    .arg(yesNo(),
                         pick({QStringLiteral("1000"), QStringLiteral(" 250 "), QString(),
                               QStringLiteral("x")}),
                         yesNo(), yesNo(), attribute(text(12)))
                    .toUtf8();
        const int subscribeRules = int(random_.bounded(7));
        for (int i = 0; i < subscribeRules; ++i)
            subscribe +=
                QStringLiteral("<row Topic=\"%1\" Retained=\"N\" QoS=\"%2\" DataType=\"%3\" "
                               "Dimension=\"%4\" Position=\"%5\" Template=\"%6\" "
                               "Swap=\"%7\" Swap_Word=\"%8\" Mnemonic=\"%9\"/>")
                    .arg(attribute(topic()), qos(), dataType(), dimension(), position(),
                         attribute(templateText(true)), yesNo(), yesNo(), attribute(text(8)))
                    .toUtf8();
        // Half the files carry an options block, which in turn allows CR LF half the time.
        return ::topicFile(publish, subscribe,
                           chance(50) ? topicOptions(chance(50) ? "Y" : "N") : QByteArray());
    }

private:
    // The leading "t" keeps the topic from ever being empty.
    QString topic() { return QStringLiteral("t") + text(20); }
    QString yesNo() {
        return pick({QStringLiteral("Y"), QStringLiteral("N"), QStringLiteral("y"), QString()});
    }
    QString qos() { return QString::number(random_.bounded(3)); }
    QString dataType() {
        return pick({QStringLiteral("Int"), QStringLiteral("SInt"), QStringLiteral("Float"),
                     QStringLiteral("String"), QStringLiteral("Base64"), QStringLiteral(" sint "),
                     QString(), QStringLiteral("Word")});
    }
    QString dimension() {
        return pick({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("4"),
                     QStringLiteral("8"), QString(), QStringLiteral("70000"),
                     QStringLiteral("abc")});
    }
    QString position() {
        return chance(80) ? QString::number(random_.bounded(300))
                          : pick({QString(), QStringLiteral("-1"), QStringLiteral("x")});
    }
    // Bit-field templates such as {"a":@x12.3@} appear only in subscribe rules, one time in five,
    // and make checkRules skip dimension and position.
    QString templateText(bool bitFields) {
        if (bitFields && chance(20))
            return QStringLiteral("{\"a\":@x%1.%2@}")
                .arg(random_.bounded(64))
                .arg(1 + random_.bounded(16));
        return pick({QStringLiteral("$VALUE$"), QStringLiteral("{\"v\":$VALUE$}\n"),
                     QStringLiteral("a\r\nb $VALUE$"), text(30)});
    }

    QRandomGenerator random_;
};

int generatedConfigurations() {
    return 1000;
}

} // namespace

// All configurations go through one compiler, so leftovers from one run would show up as
// mismatches in a later one.
class TestImageReader : public QObject {
    Q_OBJECT

    // Compiles the configuration (the image builder), reads the bytes back and compares.
    void readBack(const ConfigurationSnapshot& configuration, const QString& label) {
        // Compiles the snapshot without writing any files and reads the two byte arrays back as if
        // they came from bank1.bin and bank2.bin.
        compiler_.compileImages(configuration);
        const ImageContents contents =
            readImages(compiler_.paramImageBytes(), QStringLiteral("bank1.bin"),
                       compiler_.mqttImageBytes(), QStringLiteral("bank2.bin"));
        ReadBackCheck check(configuration, contents, label);
        check.run();
        mismatches_ += check.mismatches;
        compared_ += check.compared;
        ++configurations_;
    }

    // A null byte array means that file is absent, so no parser runs and the snapshot keeps its
    // default; an empty but non-null array would be parsed.
    ConfigurationSnapshot inMemory(const QByteArray& parGen, const QByteArray& topics,
                                   const QString& dir) {
        ConfigurationSnapshot c;
        c.dir = dir;
        c.files = ConfigurationFiles::of(dir);
        if (!parGen.isNull()) c.parGen = parseParGen(parGen, c.files.parGen);
        if (!topics.isNull()) c.topics = parseTopicFile(topics, c.files.mqttSetTopic);
        return c;
    }

    ImageCompiler compiler_;
    QStringList mismatches_;
    int compared_ = 0;
    int configurations_ = 0;
    QTemporaryDir tmp_;

private slots:
    void readsImagesWrittenByHand() {
        const ImageContents c = readImages(handBank1(), QStringLiteral("bank1.bin"), handBank2(),
                                           QStringLiteral("bank2.bin"));
        // 7126 is the checksum written into the last four bytes of handBank1.
        QCOMPARE(c.paramChecksum, 7126u);
        QCOMPARE(c.mqttLength, 343);
        QCOMPARE(c.mode, 2u);
        const QList<std::pair<const char*, const char*>> expected = {
            {"Ethernet_IP1", "10"},
            {"Ethernet_IP4", "57"},
            {"Ethernet_SM2", "255"},
            {"Ethernet_SM3", "0"},
            {"Ethernet_EN_GAT", "1"},
            {"Ethernet_GAT4", "1"},
            {"PROFINET_NB_OUT", "100"},
            {"PROFINET_NB_IN", "244"},
            {"PROFIBUS_ID_Device", "7"},
            {"WiFi_SSID", "plant"},
            {"WiFi_PWD", "pw"},
            {"Eth_Conn_DHCP_Cable", "1"},
            {"Eth_Conn_DHCP_WiFi", "1"},
            {"WiFi_Type", "0"},
            {"WiFi_EN_DHCP", "1"},
            {"WiFi_Secure_Type", "2"},
            {"WiFi_DHCP_First_IP1", "192"},
            {"WiFi_DHCP_First_IP4", "200"},
            {"WiFi_DHCP_SM4", "0"},
            {"WiFi_Lease_Time", "86400"},
            {"WiFi_Max_Client", "4"},
            {"WiFi_Channel", "0"},
            {"WiFi_IP4", "100"},
            {"WiFi_EN_Gateway", "0"},
            {"WiFi_GAT1", "(missing)"},
            {"Eth_Conn_Device_Name", "line7"},
            {"Eth_Conn_Enable_DNS", "1"},
            {"Eth_Conn_Primary_DNS1", "1"},
            {"Eth_Conn_Secondary_DNS3", "4"},
            {"MQTT_Enable_Single_Subscribe", "0"},
            {"MQTT_ASync_Send_Time", "10"},
            {"MQTT_Server_URL", "b"},
            {"MQTT_Server_Port", "1883"},
            {"MQTT_Client_ID", "c"},
            {"MQTT_Keep_Alive", "60"},
            {"MQTT_Clean_Session", "1"},
            {"MQTT_WillFlag", "0"},
            {"MQTT_Will_Topic_Name", ""},
            {"MQTT_Username", ""},
            {"MQTT_Password", "p"},
            {"TLS_Enable", "0"},
            {"TLS_Server_Auth_Certificate", ""},
            {"NTP_Server_URL", ""},
            {"NTP_Poll_Time", "1000"},
            {"Select_Device", "(missing)"},
            {"WiFi_IP2_IP1", "(missing)"},
        };
        for (const auto& [name, text] : expected)
            QCOMPARE(value(c, name), QString::fromUtf8(text));
        // In ParGen.xml order.
        QCOMPARE(c.parameters.first().name, QStringLiteral("Eth_Conn_Device_Name"));

        QCOMPARE(c.subscribe.size(), 1);
        const ImageSubscribeRule& s = c.subscribe.first();
        QCOMPARE(s.topic, QStringLiteral("s/1"));
        QCOMPARE(s.qos, 1);
        QCOMPARE(s.position, 4u);
        QCOMPARE(s.dimension, 2u);
        QCOMPARE(s.dataType, ImageDataType::SInt);
        QVERIFY(s.swap);
        QVERIFY(!s.swapWord);
        QCOMPARE(s.templateText, QStringLiteral("$VALUE$"));

        QCOMPARE(c.publish.size(), 1);
        const ImagePublishRule& p = c.publish.first();
        QCOMPARE(p.topic, QStringLiteral("t"));
        QCOMPARE(p.mnemonic, QStringLiteral("m"));
        QVERIFY(p.retained);
        QCOMPARE(p.qos, 2);
        QCOMPARE(p.position, 3u);
        QCOMPARE(p.dimension, 2u);
        QCOMPARE(p.dataType, ImageDataType::Int);
        QCOMPARE(p.time, 1000u);
        QVERIFY(p.onChange && p.onTimer && p.swapWord);
        QVERIFY(!p.onCommand && !p.swap);
        QCOMPARE(p.templateText, QStringLiteral("$VALUE$"));
        QCOMPARE(p.inputTemplate, QString());
    }

    // Each row gives both images, the file the error must name, the offset text with its hex form,
    // and the text index of the expected reason.
    void refusesDamagedImages_data() {
        QTest::addColumn<QByteArray>("bank1");
        QTest::addColumn<QByteArray>("bank2");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("offset");
        QTest::addColumn<int>("reason");

        const QByteArray b1 = handBank1();
        const QByteArray b2 = handBank2();
        const QString p = QStringLiteral("bank1.bin");
        const QString m = QStringLiteral("bank2.bin");
        auto row = [](const char* name, const QByteArray& one, const QByteArray& two,
                      const QString& file, const char* offset, int reason) {
            QTest::newRow(name) << one << two << file << QString::fromLatin1(offset) << reason;
        };
        row("parameter image truncated", b1.left(2000), b2, p, "2000 (0x7D0)", TextImageEndsEarly);
        row("parameter image empty", QByteArray(), b2, p, "0 (0x0)", TextImageEndsEarly);
        // One byte past 2048 is refused at offset 2048.
        row("parameter image too long", b1 + '\0', b2, p, "2048 (0x800)", TextImageGoesOn);
        // Without withChecksum, the changed SSID byte is caught by the checksum at 0x7FC; every
        // other bank1 row restores the checksum so the field's own check is the one that fires.
        row("a byte changed", patched(b1, 0x47C, "71"), b2, p, "2044 (0x7FC)", TextImageChecksum);
        row("a reserved byte set", withChecksum(patched(b1, 0x100, "01")), b2, p, "256 (0x100)",
            TextImageUnexpectedValue);
        row("a constant changed", withChecksum(patched(b1, 0x00C, "81")), b2, p, "12 (0xC)",
            TextImageUnexpectedValue);
        row("another image address", withChecksum(patched(b1, 0x590, "00000900")), b2, p,
            "1424 (0x590)", TextImageUnexpectedValue);
        // The reported offset is 0x4FB, one byte after the patched one.
        row("automatic channel flag not matching", withChecksum(patched(b1, 0x4FA, "03")), b2, p,
            "1275 (0x4FB)", TextImageUnexpectedValue);
        row("unknown DHCP flag", withChecksum(patched(b1, 0x4E8, "07")), b2, p, "1256 (0x4E8)",
            TextImageUnexpectedValue);

        row("MQTT image within its header", b1, b2.left(200), m, "200 (0xC8)", TextImageEndsEarly);
        row("MQTT image empty", b1, QByteArray(), m, "0 (0x0)", TextImageEndsEarly);
        // Cut at 300, the publish record at 282 no longer fits, and the error points at the table
        // address field at 117, which follows the publish count at 113.
        row("MQTT image within the publish records", b1, b2.left(300), m, "117 (0x75)",
            TextImageTableOutside);
        // Cut at 340, the last "$VALUE$" at 335 has no terminator; the error names 307, the
        // record's output address field that refers to it.
        row("MQTT image within its last text", b1, b2.left(340), m, "307 (0x133)",
            TextImageTextNotEnded);
        row("MQTT image goes on", b1, b2 + QByteArray(3, '\0'), m, "343 (0x157)", TextImageGoesOn);
        row("unknown mode", b1, patched(b2, 0, "03"), m, "0 (0x0)", TextImageUnknownMode);
        row("connect identifier", b1, patched(b2, 14, "4D515458"), m, "14 (0xE)",
            TextImageUnexpectedValue);
        row("MQTT version", b1, patched(b2, 22, "03"), m, "22 (0x16)", TextImageUnexpectedValue);
        row("will identifier", b1, patched(b2, 39, "00"), m, "39 (0x27)", TextImageUnexpectedValue);
        row("the zero byte", b1, patched(b2, 220, "01"), m, "220 (0xDC)", TextImageUnexpectedValue);
        row("address past the end", b1, patched(b2, 8, "FFFF0F00"), m, "8 (0x8)",
            TextImageAddressOutside);
        row("address into the header", b1, patched(b2, 8, "10000800"), m, "8 (0x8)",
            TextImageAddressOutside);
        row("address below the image", b1, patched(b2, 8, "00000000"), m, "8 (0x8)",
            TextImageAddressOutside);
        row("text length", b1, patched(b2, 27, "02"), m, "27 (0x1B)", TextImageTextLength);
        row("certificate length", b1, patched(b2, 133, "05"), m, "133 (0x85)", TextImageTextLength);
        row("reference addresses differ", b1, patched(b2, 31, "E1"), m, "31 (0x1F)",
            TextImageReferenceMismatch);
        // The bad byte is the server text at 221, but the error names the field at 8 that refers
        // to it.
        row("text not UTF-8", b1, patched(b2, 221, "FF"), m, "8 (0x8)", TextImageTextNotUtf8);
        row("negative rule count", b1, patched(b2, 97, "FFFFFFFF"), m, "97 (0x61)",
            TextImageNegativeCount);
        // Two thousand million records: refused by the size, nothing is made for them.
        row("huge publish count", b1, patched(b2, 113, "FFFFFF7F"), m, "117 (0x75)",
            TextImageTableOutside);
        row("huge subscribe count", b1, patched(b2, 97, "FFFFFF7F"), m, "101 (0x65)",
            TextImageTableOutside);
        // A count of zero with a non-zero table address is refused at the address field.
        row("no rules but a table address", b1, patched(b2, 113, "00000000"), m, "117 (0x75)",
            TextImageUnexpectedValue);
    }
    void refusesDamagedImages() {
        QFETCH(QByteArray, bank1);
        QFETCH(QByteArray, bank2);
        QFETCH(QString, file);
        QFETCH(QString, offset);
        QFETCH(int, reason);
        try {
            readImages(bank1, QStringLiteral("bank1.bin"), bank2, QStringLiteral("bank2.bin"));
            QFAIL("the images were read");
        } catch (const AppError& e) {
            QCOMPARE(e.textIndex(), reason);
            QVERIFY2(e.message().startsWith(file + QStringLiteral(": offset ") + offset + u':'),
                     qPrintable(e.message()));
        }
    }

    // The differential: every configuration of the tests and generated ones, compiled by the
    // image builder and read back, give their configuration's values.
    void readsBackWhatConfigurationsCompileTo() {
        const QString data = QStringLiteral(QS_TEST_DATA);
        const QString dir = tmp_.filePath(QStringLiteral("Plant"));
        // The expected topic file is shared with the parameter tests; an empty read would make
        // every "with rules" case meaningless.
        QByteArray topics =
            readTestFile(data + QStringLiteral("/params/expected_MQTT_Set_Topic.xml"));
        QVERIFY(!topics.isEmpty());
        // Its second publish rule has an empty QoS, which no image can carry; with a QoS it
        // compiles.
        QVERIFY(!thrownBy([&] {
                     compiler_.compileImages(inMemory(QByteArray(), topics, dir));
                 }).isEmpty());
        topics.replace("QoS=\"\"", "QoS=\"0\"");
        // Four ParGen files, each alone and with rules, plus "no files", "rules only", two unusual
        // sets and the largest configuration make the 13 fixed runs counted at the end.
        for (const QString& name : {QStringLiteral("params/defaults_ParGen.xml"),
                                    QStringLiteral("params/hand_edited_ParGen.xml"),
                                    QStringLiteral("params/hand_edited_normalised_ParGen.xml"),
                                    QStringLiteral("install/Plant/ParGen.xml")}) {
            const QByteArray parGen = readTestFile(data + u'/' + name);
            QVERIFY2(!parGen.isEmpty(), qPrintable(name));
            readBack(inMemory(parGen, QByteArray(), dir), name);
            readBack(inMemory(parGen, topics, dir), name + QStringLiteral(" with rules"));
        }
        readBack(inMemory(QByteArray(), QByteArray(), dir), QStringLiteral("no files"));
        readBack(inMemory(QByteArray(), topics, dir), QStringLiteral("rules only"));
        for (bool unchosen : {false, true}) {
            // Its certificate names hold characters no file name of the folder may have.
            CommParams params = unusualCommParams(unchosen);
            for (const char* name :
                 {ParamName::TlsServerAuthCertificate, ParamName::TlsClientCaCertificate,
                  ParamName::TlsClientAuthCertificate, ParamName::TlsClientAuthKey})
                QVERIFY(params.setText(QLatin1String(name), QStringLiteral("missing.pem")));
            readBack(inMemory(commParamsXml(params, QString()), topics, dir),
                     QStringLiteral("unusual parameters"));
        }
        readBack(readConfiguration(largest::configuration().dir), QStringLiteral("largest"));

        // Each generated configuration lacks each of its files one time in ten, so both "no
        // ParGen.xml" and "no topic file" come up.
        ConfigurationGenerator generate(20261214);
        for (int i = 0; i < generatedConfigurations(); ++i) {
            const QByteArray parGen = generate.chance(90) ? generate.parGen() : QByteArray();
            const QByteArray topicFile = generate.chance(90) ? generate.topicFile() : QByteArray();
            readBack(inMemory(parGen, topicFile, dir), QStringLiteral("generated %1").arg(i));
        }
        qInfo("%d configurations read back, %d values compared", configurations_, compared_);
        // Only the first 20 mismatches are printed, to keep a failure report readable.
        QVERIFY2(mismatches_.isEmpty(), qPrintable(mismatches_.mid(0, 20).join(u'\n')));
        QCOMPARE(configurations_, 13 + generatedConfigurations());
    }

    // Through the tool: inspect says what get and rules export say, and diff compares a
    // configuration with a folder of images.
    void inspectAndDiffThroughTheTool() {
        QTemporaryDir work;
        const QString data = work.filePath(QStringLiteral("data"));
        const QString plant = work.filePath(QStringLiteral("data/PROJECTS/Plant"));
        // Every run gets "--data-dir" and the temporary data folder put in front of its other
        // arguments.
        auto cli = [&](QStringList args) {
            args.prepend(data);
            args.prepend(QStringLiteral("--data-dir"));
            return runCli(args);
        };
        QCOMPARE(cli({QStringLiteral("new"), QStringLiteral("Plant")}).exitCode, 0);
        QCOMPARE(cli({QStringLiteral("set"), plant, QStringLiteral("NTP_Poll_Time=3600"),
                      QStringLiteral("Ethernet_IP4=57"), QStringLiteral("MQTT_Server_URL=broker"),
                      QStringLiteral("MQTT_Client_ID=line7"), QStringLiteral("MQTT_Keep_Alive=60"),
                      QStringLiteral("MQTT_Password=secret"), QStringLiteral("Ethernet_EN_GAT=1")})
                     .exitCode,
                 0);
        const QString csv = work.filePath(QStringLiteral("rules.csv"));
        writeTestFile(csv, "Topic,Retained,QoS,DataType,Dimension,Position,Template,OnChange,"
                           "OnCMD,OnTimer,Time,Swap,Swap_Word,Mnemonic\n"
                           "line7/a,Y,1,Int,2,0,\"{\"\"v\"\":$VALUE$}\",Y,N,Y,500,N,Y,A\n"
                           "line7/b,N,0,String,8,2,$VALUE$,N,N,N,,Y,N,B\n");
        QCOMPARE(cli({QStringLiteral("rules"), QStringLiteral("import"), plant,
                      QStringLiteral("publish"), csv})
                     .exitCode,
                 0);
        QCOMPARE(cli({QStringLiteral("compile"), plant}).exitCode, 0);

        const CliRun inspect = cli({QStringLiteral("inspect"), plant + QStringLiteral("/bin")});
        QCOMPARE(inspect.exitCode, 0);
        const CliRun get = cli({QStringLiteral("get"), plant});
        QCOMPARE(get.exitCode, 0);
        const QStringList getLines = get.out.split(u'\n', Qt::SkipEmptyParts);
        int sameAsGet = 0;
        for (const QString& line : inspect.out.split(u'\n')) {
            const qsizetype eq = line.indexOf(u'=');
            // Skips lines without a name before '=', rule lines that contain commas, and hidden
            // values, which are checked separately below.
            if (eq <= 0 || line.contains(u',') || line.endsWith(QLatin1String("=(hidden)")))
                continue;
            QVERIFY2(getLines.contains(line), qPrintable(line));
            ++sameAsGet;
        }
        // More than 60 lines have to match, so inspect cannot pass by printing almost nothing.
        QVERIFY(sameAsGet > 60);
        // A secret only as a fact.
        QVERIFY(inspect.out.contains(QStringLiteral("\nMQTT_Password=(hidden)\n")));
        QVERIFY(inspect.out.contains(QStringLiteral("\nTLS_Client_Auth_Key_Password=\n")));
        QVERIFY(!inspect.out.contains(QStringLiteral("secret")));
        QVERIFY(inspect.out.contains(
            QStringLiteral("MQTT_Publish: 2 rules\n"
                           "Topic,Retained,QoS,DataType,Dimension,Position,Template,OnChange,"
                           "OnCMD,OnTimer,Time,Swap,Swap_Word,Mnemonic\n"
                           "line7/a,Y,1,Int,2,0,\"{\"\"v\"\":$VALUE$}\",Y,N,Y,500,N,Y,A\n"
                           "line7/b,N,0,String,8,2,$VALUE$,N,N,N,,Y,N,B\n"
                           "MQTT_Subscribe: 0 rules\n")));

        const CliRun json =
            cli({QStringLiteral("inspect"), plant + QStringLiteral("/bin/bank1.bin"),
                 plant + QStringLiteral("/bin/bank2.bin"), QStringLiteral("--json")});
        QCOMPARE(json.exitCode, 0);
        const QJsonObject root = QJsonDocument::fromJson(json.outBytes).object();
        QCOMPARE(root.value("parameters").toObject().value("MQTT_Client_ID").toString(),
                 QStringLiteral("line7"));
        QCOMPARE(root.value("publish").toArray().at(0).toObject().value("time").toInt(), 500);

        // The images of the configuration, kept elsewhere; then the configuration changes.
        const QString images = work.filePath(QStringLiteral("images"));
        QDir().mkpath(images);
        for (const char* name : {"bank1.bin", "bank2.bin"})
            QVERIFY(QFile::copy(plant + QStringLiteral("/bin/") + QLatin1String(name),
                                images + u'/' + QLatin1String(name)));
        // The copied images match the configuration, so diff exits 0 and prints nothing.
        const CliRun equal = cli({QStringLiteral("diff"), plant, images});
        QCOMPARE(equal.exitCode, 0);
        QCOMPARE(equal.out, QString());
        QCOMPARE(cli({QStringLiteral("set"), plant, QStringLiteral("Ethernet_IP4=58"),
                      QStringLiteral("MQTT_Password=other")})
                     .exitCode,
                 0);
        const CliRun different = cli({QStringLiteral("diff"), plant, images});
        QCOMPARE(different.exitCode, 1);
        // The password line says only that it differs, while the address shows the configuration's
        // value first and then the image's, "58" -> "57".
        QCOMPARE(different.out, QStringLiteral("MQTT_Password: (differs)\n"
                                               "Ethernet_IP4: \"58\" -> \"57\"\n"));

        // A damaged image: refused with the file, the offset and the reason; nothing printed.
        QFile bank2(images + QStringLiteral("/bank2.bin"));
        // Shortening bank2.bin to 250 bytes cuts it inside the rule tables that handBank2 lays out
        // from 97 onward.
        QVERIFY(bank2.resize(250));
        const CliRun damaged = cli({QStringLiteral("inspect"), images});
        QCOMPARE(damaged.exitCode, 1);
        QCOMPARE(damaged.out, QString());
        QVERIFY2(damaged.err.contains(QStringLiteral("bank2.bin: offset ")),
                 qPrintable(damaged.err));
        // diff against the damaged folder, and inspect given three paths, both exit 2, unlike the
        // exit 1 for a damaged image alone and for a difference.
        QCOMPARE(cli({QStringLiteral("diff"), plant, images}).exitCode, 2);
        QCOMPARE(cli({QStringLiteral("inspect"), images, images, images}).exitCode, 2);
    }
};

QTEST_GUILESS_MAIN(TestImageReader)
#include "test_image_reader.moc"
