/*
 * Builds a benchmark configuration folder from generated text. parGen and topicFile return the XML
 * of the two configuration files as UTF-8 bytes, and writeFile puts bytes on disk. Configuration
 * writes both files, four certificates under Certificates and an empty bin folder inside a
 * temporary directory. configuration() builds that folder on its first call and hands the same one
 * to every later call. QTemporaryDir removes the folder when the object is destroyed at program
 * exit.
 */
#pragma once

// About the largest configuration whose MQTT image still fits the device: 1024 publish and
// 1024 subscribe rules with 90-character topics and templates, every broker text filled,
// four 4 KiB certificates. Every rule ends within the 244 bytes (position 242 at most), so
// the checks pass and a compile run does all its work. Written once per benchmark process.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace largest {

// The parent folder is made first, so a path like Certificates/c0.pem can be written into a fresh
// folder. Opening WriteOnly truncates an existing file. A failed open or a short write ends the
// process through qFatal rather than leaving a partial configuration behind.
inline void writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

inline QByteArray parGen() {
    // These 64 characters fill each of the ten broker text fields below.
    const QString text(64, QLatin1Char('b'));
    QString xml = QStringLiteral("<Par_Gen><Select_Device>1</Select_Device>"
                                 "<Eth_Conn_Device_Name>converter-01</Eth_Conn_Device_Name>");
    for (const char* name :
         {"MQTT_Server_URL", "MQTT_Client_ID", "MQTT_Will_Topic_Name", "MQTT_Will_Message",
          "MQTT_Username", "MQTT_Password", "TLS_Client_Auth_Key_Password", "NTP_Server_URL",
          "MQTT_Connection_Topic_Name", "MQTT_Connection_Message"})
        xml += QStringLiteral("<%1>%2</%1>").arg(QLatin1String(name), text);
    // Every numeric field gets the same value, 244.
    for (const char* name : {"MQTT_Server_Port", "MQTT_Keep_Alive", "NTP_Poll_Time",
                             "WiFi_Lease_Time", "PROFINET_NB_IN", "PROFINET_NB_OUT"})
        xml += QStringLiteral("<%1>244</%1>").arg(QLatin1String(name));
    // Each of the ten address groups gets four numbered elements, for example Ethernet_IP1 to
    // Ethernet_IP4, each holding 10, which makes 40 elements.
    for (const char* group :
         {"Ethernet_IP", "Ethernet_SM", "Ethernet_GAT", "WiFi_IP", "WiFi_SM", "WiFi_GAT",
          "WiFi_DHCP_First_IP", "WiFi_DHCP_SM", "Eth_Conn_Primary_DNS", "Eth_Conn_Secondary_DNS"})
        for (int i = 1; i <= 4; ++i)
            xml += QStringLiteral("<%1%2>10</%1%2>").arg(QLatin1String(group)).arg(i);
    for (const char* flag : {"Ethernet_EN_GAT", "WiFi_EN_Gateway", "Eth_Conn_Enable_DNS",
                             "TLS_Enable", "TLS_En_Server_Auth", "TLS_En_Client_Auth"})
        xml += QStringLiteral("<%1>1</%1>").arg(QLatin1String(flag));
    xml += QStringLiteral("<WiFi_SSID>plant-network</WiFi_SSID><WiFi_PWD>secret</WiFi_PWD>");
    // The counter makes the names c0.pem to c3.pem, matching the certificate files that
    // Configuration writes.
    int i = 0;
    for (const char* name : {"TLS_Server_Auth_Certificate", "TLS_Client_CA_Certificate",
                             "TLS_Client_Auth_Certificate", "TLS_Client_Auth_Key"})
        xml += QStringLiteral("<%1>c%2.pem</%1>").arg(QLatin1String(name)).arg(i++);
    return (xml + QStringLiteral("</Par_Gen><!--SW_VERSION = 1.001-->")).toUtf8();
}

inline QByteArray topicFile() {
    QString publish;
    QString subscribe;
    for (int i = 0; i < 1024; ++i) {
        // For example, i = 7 gives "plant/0007/" (11 characters), which the next line pads with 79
        // 't' characters to exactly 90.
        const QString prefix = QStringLiteral("plant/%1/").arg(i, 4, 10, QLatin1Char('0'));
        const QString topic = prefix + QString(90 - prefix.size(), QLatin1Char('t'));
        // The template is 12 characters, then 78 'v', then the brace: 91 in all. toHtmlEscaped
        // turns its quotes into &quot; so the attribute stays well-formed XML.
        const QString templ =
            QStringLiteral("{\"v\":$VALUE$") + QString(78, QLatin1Char('v')) + QLatin1Char('}');
        publish +=
            QStringLiteral(
                "<row Topic=\"%1\" Retained=\"N\" QoS=\"1\" DataType=\"Int\" Dimension=\"2\" "
                "Position=\"%2\" IPAddress=\"\" FormatHex=\"N\" InputTemplate=\"\" "
                "Template=\"%3\" OnChange=\"Y\" OnCMD=\"N\" OnTimer=\"Y\" Time=\"1000\" "
                "Swap=\"N\" Swap_Word=\"N\" Mnemonic=\"m%4\"/>")
                .arg(topic)
                .arg(i % 243)
                .arg(templ.toHtmlEscaped())
                .arg(i, 4, 10, QLatin1Char('0'));
        // Each subscribe row reuses the publish row's topic, position and template, but its
        // Mnemonic is empty.
        subscribe +=
            QStringLiteral("<row Topic=\"%1\" Retained=\"N\" QoS=\"0\" DataType=\"Int\" "
                           "Dimension=\"2\" Position=\"%2\" IPAddress=\"\" Port=\"\" EthType=\"\" "
                           "InputTemplate=\"\" FormatHex=\"N\" Template=\"%3\" Swap=\"N\" "
                           "Swap_Word=\"N\" Mnemonic=\"\"/>")
                .arg(topic)
                .arg(i % 243)
                .arg(templ.toHtmlEscaped());
    }
    return QStringLiteral("<MQTT_Set_Topic><MQTT_Publish>%1</MQTT_Publish><MQTT_Subscribe>%2"
                          "</MQTT_Subscribe><MQTT_Options><Option_Allow_CR_LF>N"
                          "</Option_Allow_CR_LF></MQTT_Options></MQTT_Set_Topic>"
                          "<!--SW_VERSION = 1.001-->")
        .arg(publish, subscribe)
        .toUtf8();
}

// The configuration, written once for all benchmarks.
struct Configuration {
    // tmp is declared before dir, so it already exists when dir is initialised from its path;
    // swapping the two members would read an unconstructed object.
    QTemporaryDir tmp;
    QString dir = tmp.filePath(QStringLiteral("Plant"));
    Configuration() {
        writeFile(dir + QStringLiteral("/ParGen.xml"), parGen());
        writeFile(dir + QStringLiteral("/MQTT_Set_Topic.xml"), topicFile());
        const QByteArray certificate = (QByteArray(63, 'c') + '\n').repeated(64); // 4 KiB
        for (int i = 0; i < 4; ++i)
            writeFile(dir + QStringLiteral("/Certificates/c%1.pem").arg(i), certificate);
        QDir().mkpath(dir + QStringLiteral("/bin"));
    }
    QString parGenPath() const { return dir + QStringLiteral("/ParGen.xml"); }
    QString topicPath() const { return dir + QStringLiteral("/MQTT_Set_Topic.xml"); }
};

// The function-local static is constructed on the first call only, and that initialisation is
// thread-safe, so the files are written once per process.
inline const Configuration& configuration() {
    static const Configuration c;
    return c;
}

} // namespace largest
