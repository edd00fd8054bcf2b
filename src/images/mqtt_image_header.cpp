#include "images/mqtt_image_header.h"

#include "params/certificates.h"
#include "params/param_names.h"

namespace {

constexpr quint32 ProtocolMode = 2;
constexpr quint32 SingleSubscribeBit = 0x100;

// The file's lines, each ended by CR LF, whatever line breaks the file used.
QString withCrLfLines(const QString& text) {
    QString result;
    result.reserve(text.size() + text.size() / 32 + 2);
    qsizetype lineStart = 0;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text.at(i);
        if (c != u'\r' && c != u'\n') continue;
        result += QStringView(text).mid(lineStart, i - lineStart);
        result += u"\r\n";
        if (c == u'\r' && i + 1 < size && text.at(i + 1) == u'\n') ++i;
        lineStart = i + 1;
    }
    if (lineStart < size) {
        result += QStringView(text).mid(lineStart);
        result += u"\r\n";
    }
    return result;
}

} // namespace

QString CertificateText(const QString& name, const QString& certificatesDir) {
    if (name.isEmpty() || certificatesDir.isEmpty()) return name;
    std::optional<QByteArray> read = readCertificateFile(certificatesDir, name);
    if (!read) return name;
    // Certificate and key files are read as UTF-8 (PEM is ASCII); a byte-order mark is dropped.
    QByteArray bytes = std::move(*read);
    if (bytes.startsWith("\xEF\xBB\xBF")) bytes.remove(0, 3);
    return withCrLfLines(QString::fromUtf8(bytes));
}

void FillMqttHeader(TMQTT& m, const ParGenValues& v, const QString& certificatesDir) {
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
        return CertificateText(text(name), certificatesDir);
    };

    TMQTTPacket_ConnectData& c = m.Connect_Data;
    m.Mode =
        ProtocolMode | (v.flag(ParamName::MQTT_Enable_Single_Subscribe) ? SingleSubscribeBit : 0);
    m.Time_Poll = u32(ParamName::MQTT_ASync_Send_Time, 10);
    m.Server_Address = text(ParamName::MQTT_Server_URL);
    m.Server_Port = u16(ParamName::MQTT_Server_Port, 1883);
    c.ClientID.CString = text(ParamName::MQTT_Client_ID);
    c.KeepAliveInterval = u16(ParamName::MQTT_Keep_Alive, 0);
    c.CleanSession = u8(ParamName::MQTT_Clean_Session, 0);
    c.WillFlag = u8(ParamName::MQTT_WillFlag, 0);
    c.Will.TopicName.CString = text(ParamName::MQTT_Will_Topic_Name);
    c.Will.WillMessage.CString = text(ParamName::MQTT_Will_Message);
    c.Will.Retained = u8(ParamName::MQTT_Will_Retained, 0);
    c.Will.QoS = u8(ParamName::MQTT_Will_QoS, 0);
    m.onconnectFlag = u8(ParamName::MQTT_PublishTopicConnection, 0);
    m.onconnect.topicName.CString = text(ParamName::MQTT_Connection_Topic_Name);
    m.onconnect.conn_message.CString = text(ParamName::MQTT_Connection_Message);
    m.onconnect.reteined = u8(ParamName::MQTT_Connection_Retained, 0);
    m.onconnect.qos = 0;
    c.Username.CString = text(ParamName::MQTT_Username);
    c.Password.CString = text(ParamName::MQTT_Password);
    m.topic_answer_dali = TMQTTString();

    m.TLS_Flag = u32(ParamName::TLS_Enable, 0);
    m.TLS_Server_Authentication = u32(ParamName::TLS_En_Server_Auth, 0);
    m.TLS_Server_Cert = certificate(ParamName::TLS_Server_Auth_Certificate);
    m.TLS_Client_Authentication = u32(ParamName::TLS_En_Client_Auth, 0);
    m.TLS_CA_Cert = certificate(ParamName::TLS_Client_CA_Certificate);
    m.TLS_Client_Cert = certificate(ParamName::TLS_Client_Auth_Certificate);
    m.TLS_Client_Key = certificate(ParamName::TLS_Client_Auth_Key);
    m.TLS_Client_Key_Pass = text(ParamName::TLS_Client_Auth_Key_Password);
    m.TLS_Client_Key_Password = 0;

    m.NTP_Server_Address = text(ParamName::NTP_Server_URL);
    m.NTP_Server_Poll = u32(ParamName::NTP_Poll_Time, 1000);
}
