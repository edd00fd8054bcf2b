/*
 * Fills the header fields of MqttRecords from ParGen values and reads certificate files.
 * fillMqttHeader takes numbers with fallbacks, narrowed to each field's width, and takes texts as
 * given. Certificate fields go through certificateText, which replaces a file name with the file's
 * contents, each line ended by CR LF. Only texts are set here; their addresses and lengths come
 * later from the layout.
 */
#include "images/mqtt_image_header.h"

#include "params/certificates.h"
#include "params/param_names.h"

namespace {

// Every mode has value 2 set; enabling single subscribe adds 0x100, giving 0x102.
constexpr quint32 ProtocolMode = 2;
constexpr quint32 SingleSubscribeBit = 0x100;

// The file's lines, each ended by CR LF, whatever line breaks the file used.
QString withCrLfLines(const QString& text) {
    QString result;
    // Reserves about one extra character per 32 for the CRs that may be added.
    result.reserve(text.size() + text.size() / 32 + 2);
    qsizetype lineStart = 0;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text.at(i);
        // A lone CR, a lone LF or a CR LF pair each end one line and become one CR LF, so
        // "a\rb\n\nc" becomes "a\r\nb\r\n\r\nc\r\n".
        if (c != u'\r' && c != u'\n') continue;
        result += QStringView(text).mid(lineStart, i - lineStart);
        result += u"\r\n";
        // Skips the LF of a CR LF pair so that it is not read as an extra empty line.
        if (c == u'\r' && i + 1 < size && text.at(i + 1) == u'\n') ++i;
        lineStart = i + 1;
    }
    // A last line without a break still gets CR LF; a text ending in a break adds nothing more,
    // and an empty text stays empty.
    if (lineStart < size) {
        result += QStringView(text).mid(lineStart);
        result += u"\r\n";
    }
    return result;
}

} // namespace

QString certificateText(const QString& name, const QString& certificatesDir) {
    if (name.isEmpty() || certificatesDir.isEmpty()) return name;
    std::optional<QByteArray> read = readCertificateFile(certificatesDir, name);
    if (!read) return name;
    // Certificate and key files are read as UTF-8 (PEM is ASCII); a byte-order mark is dropped.
    QByteArray bytes = std::move(*read);
    // The mark is removed before decoding so that it does not become a U+FEFF at the start of the
    // text.
    if (bytes.startsWith("\xEF\xBB\xBF")) bytes.remove(0, 3);
    return withCrLfLines(QString::fromUtf8(bytes));
}

void fillMqttHeader(MqttRecords& m, const ParGenValues& v, const QString& certificatesDir) {
    // static_cast wraps values out of range: a port of 70000 read through u16 becomes 4464.
    auto u8 = [&](const char* name, qint32 fallback) {
        return static_cast<quint8>(v.number(QLatin1String(name), fallback));
    };
    auto u16 = [&](const char* name, qint32 fallback) {
        return static_cast<quint16>(v.number(QLatin1String(name), fallback));
    };
    auto u32 = [&](const char* name, qint32 fallback) {
        return static_cast<quint32>(v.number(QLatin1String(name), fallback));
    };
    auto text = [&](const char* name) { return v.textOr(QLatin1String(name)); };
    auto certificate = [&](const char* name) {
        return certificateText(text(name), certificatesDir);
    };

    MqttConnectData& c = m.connectData;
    // The result is never 0, so filling the header makes prepareMqttRecords treat the rules as
    // having data types, lengths and positions.
    m.mode = ProtocolMode | (v.flag(ParamName::MqttEnableSingleSubscribe) ? SingleSubscribeBit : 0);
    m.pollTime = u32(ParamName::MqttAsyncSendTime, 10);
    m.serverAddress = text(ParamName::MqttServerUrl);
    m.serverPort = u16(ParamName::MqttServerPort, 1883);
    c.clientId.text = text(ParamName::MqttClientId);
    c.keepAliveInterval = u16(ParamName::MqttKeepAlive, 0);
    c.cleanSession = u8(ParamName::MqttCleanSession, 0);
    c.willFlag = u8(ParamName::MqttWillFlag, 0);
    c.will.topicName.text = text(ParamName::MqttWillTopicName);
    c.will.willMessage.text = text(ParamName::MqttWillMessage);
    c.will.retained = u8(ParamName::MqttWillRetained, 0);
    c.will.qos = u8(ParamName::MqttWillQos, 0);
    m.onConnectFlag = u8(ParamName::MqttPublishTopicConnection, 0);
    m.onConnect.topicName.text = text(ParamName::MqttConnectionTopicName);
    m.onConnect.message.text = text(ParamName::MqttConnectionMessage);
    m.onConnect.retained = u8(ParamName::MqttConnectionRetained, 0);
    m.onConnect.qos = 0;
    c.username.text = text(ParamName::MqttUsername);
    c.password.text = text(ParamName::MqttPassword);
    // An empty reference takes no text bytes, and its address is written as 0.
    m.daliAnswerTopic = MqttTextReference();

    m.tlsFlag = u32(ParamName::TlsEnable, 0);
    m.tlsServerAuthentication = u32(ParamName::TlsEnableServerAuth, 0);
    m.tlsServerCertificate = certificate(ParamName::TlsServerAuthCertificate);
    m.tlsClientAuthentication = u32(ParamName::TlsEnableClientAuth, 0);
    m.tlsCaCertificate = certificate(ParamName::TlsClientCaCertificate);
    m.tlsClientCertificate = certificate(ParamName::TlsClientAuthCertificate);
    m.tlsClientKey = certificate(ParamName::TlsClientAuthKey);
    m.tlsClientKeyPassphrase = text(ParamName::TlsClientAuthKeyPassword);
    m.tlsClientKeyPassword = 0;

    m.ntpServerAddress = text(ParamName::NtpServerUrl);
    m.ntpServerPollTime = u32(ParamName::NtpPollTime, 1000);
}
