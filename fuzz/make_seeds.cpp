// Writes the seed corpora of the XML readers with the program's own writers:
//   fuzz_make_seeds <corpus folder>
// makes <corpus>/settings, comm_params, topic_table and compile_run. The language-file
// seeds come from `qs40283-cli texts` (see fuzz/README.md).
#include "fuzz_support.h"
#include "params/comm_params_file.h"
#include "topics/topic_table.h"
#include "workspace/app_settings.h"

#include <QDir>
#include <QFile>
#include <cstdio>

namespace {

// Reads back a file the program's writers just produced, so the compile seeds hold exactly their
// bytes; an unreadable file aborts through fuzzFailure.
QByteArray readBack(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) fuzzFailure("cannot read back", path);
    return file.readAll();
}

// Set by main from its single argument before any seed function runs; seedPath resolves every seed
// under it.
QString corpus;

// Creates the target's folder under the corpus on demand and names the file in it, e.g.
// ("settings", "defaults.xml") gives <corpus>/settings/defaults.xml.
QString seedPath(const char* target, const char* name) {
    const QDir dir(QDir(corpus).filePath(QString::fromLatin1(target)));
    QDir().mkpath(dir.path());
    return dir.filePath(QString::fromLatin1(name));
}

// One AppSettings is reused, so unicode.xml keeps filled.xml's address and flags and differs only
// in the changed fields; the seeds cover defaults, characters XML must escape, non-ASCII text and
// an empty language.
void settingsSeeds() {
    saveSettings(seedPath("settings", "defaults.xml"), AppSettings());
    AppSettings s;
    s.activeConfiguration = QStringLiteral("Plant <North> & Co");
    s.lastIpAddress = QStringLiteral("10.0.0.7");
    s.language = QStringLiteral("Deutsch");
    s.enableInternet = true;
    s.enableUpdate = true;
    s.doubleClickAutoSize = true;
    saveSettings(seedPath("settings", "filled.xml"), s);
    s.activeConfiguration = QStringLiteral("Anlage Süd ÄÖÜ 東京");
    s.language = QString();
    s.enableUpdate = false;
    s.enableJumpFieldTables = true;
    saveSettings(seedPath("settings", "unicode.xml"), s);
}

// Each value goes through setText, and a refused name or value aborts, so the rich seed never
// quietly lacks an entry.
CommParams richParams() {
    CommParams p;
    const QList<QPair<const char*, const char*>> values = {
        {"Select_Device", "1"},
        {"Eth_Conn_Device_Name", "converter-01"},
        {"Eth_Conn_DHCP_Cable", "1"},
        {"Eth_Conn_Enable_DNS", "1"},
        {"MQTT_Server_URL", "broker.example.net"},
        {"MQTT_Server_Port", "8883"},
        {"MQTT_Client_ID", "qs40283-<1>&"},
        {"MQTT_Keep_Alive", "60"},
        {"MQTT_WillFlag", "1"},
        {"MQTT_Will_Topic_Name", "plant/will"},
        {"MQTT_Will_Message", "offline"},
        {"MQTT_Will_QoS", "2"},
        {"MQTT_PublishTopicConnection", "1"},
        {"MQTT_Connection_Topic_Name", "plant/online"},
        {"MQTT_Enable_Single_Subscribe", "1"},
        {"Ethernet_EN_GAT", "1"},
        {"WiFi_SSID", "Werkhalle Süd"},
        {"WiFi_PWD", "p@ss w0rd"},
        {"WiFi_EN_Gateway", "1"},
        {"WiFi_EN_DHCP", "1"},
        {"WiFi_Channel", "0"},
        {"WiFi_Max_Client", "4"},
        {"TLS_Enable", "1"},
        {"TLS_En_Server_Auth", "1"},
        {"TLS_Server_Auth_Certificate", "ca.pem"},
        {"TLS_Client_CA_Certificate", "missing.pem"},
        {"NTP_Server_URL", "pool.ntp.org"},
        {"NTP_Poll_Time", "3600"},
        {"PROFIBUS_ID_Device", "3"},
        {"PROFINET_NB_IN", "32"},
        {"PROFINET_NB_OUT", "16"},
        {"GSM_GPRS_AUTHTYPE", "PAP or CHAP"},
        {"GSM_GPRS_MAIN_SIM", "SIM 2"},
    };
    for (const auto& [name, value] : values)
        if (!p.setText(QString::fromLatin1(name), QString::fromUtf8(value)))
            fuzzFailure("a seed value was refused", QString::fromLatin1(name));
    return p;
}

// The rule objects are reused, so later rules inherit untouched fields: the second publish rule
// keeps retained Y, qos 1, onChange Y and swap N, and adds an empty onTimer and swapWord Y.
TopicTable richTopics() {
    TopicTable t;
    PublishRule p;
    p.topic = QStringLiteral("plant/line1/temperature");
    p.retained = QStringLiteral("Y");
    p.qos = QStringLiteral("1");
    p.dataType = QStringLiteral("Int");
    p.dimension = QStringLiteral("2");
    p.position = QStringLiteral("0");
    p.templateText = QStringLiteral("{\"t\": $VALUE$}\r\n");
    p.onChange = QStringLiteral("Y");
    p.onTimer = QStringLiteral("Y");
    p.time = QStringLiteral("1000");
    p.swap = QStringLiteral("N");
    p.mnemonic = QStringLiteral("Temperature <°C>");
    t.publish.append(p);
    p.topic = QStringLiteral("plant/line1/name");
    p.dataType = QStringLiteral("String");
    p.dimension = QStringLiteral("16");
    p.position = QStringLiteral("2");
    p.templateText = QStringLiteral("$VALUE$");
    p.onTimer = QString();
    p.swapWord = QStringLiteral("Y");
    p.mnemonic = QStringLiteral("Name");
    t.publish.append(p);
    SubscribeRule s;
    s.topic = QStringLiteral("plant/line1/set");
    s.qos = QStringLiteral("0");
    s.dataType = QStringLiteral("SInt");
    s.dimension = QStringLiteral("1");
    s.position = QStringLiteral("4");
    // A subscribe template with several @...@ placeholders rather than $VALUE$.
    s.templateText = QStringLiteral("{\"a\": @x0.8@, \"b\": @y16.8@}");
    s.swap = QStringLiteral("Y");
    s.mnemonic = QStringLiteral("Setpoint");
    t.subscribe.append(s);
    s.topic = QStringLiteral("plant/line1/mode");
    s.dataType = QStringLiteral("Float");
    s.templateText = QStringLiteral("$VALUE$\nend");
    t.subscribe.append(s);
    // Set together with templates that hold "\r\n" and "\n".
    t.allowLineBreaks = true;
    return t;
}

// Writes the comm_params files that compileSeeds later reads back.
void paramsSeeds() {
    saveCommParams(seedPath("comm_params", "defaults.xml"), CommParams());
    saveCommParams(seedPath("comm_params", "rich.xml"), richParams());
}

// An empty table and a filled one, both later read back by compileSeeds.
void topicSeeds() {
    saveTopicTable(TopicTable(), seedPath("topic_table", "empty.xml"));
    saveTopicTable(richTopics(), seedPath("topic_table", "rich.xml"));
}

// ParGen.xml, the separator, MQTT_Set_Topic.xml: the input form of fuzz_compile_run.
void compileSeed(const char* name, const QByteArray& parGen, const QByteArray* topics) {
    QByteArray input = parGen;
    // The separator is written only when a topic file is given: "parameters-only.bin" has none,
    // while "topics-only.bin" begins with the separator after an empty ParGen part.
    if (topics) input += "====MQTT_Set_Topic.xml====" + *topics;
    writeInputFile(seedPath("compile_run", name), input);
}

// Depends on paramsSeeds and topicSeeds having already written the four files it reads back.
void compileSeeds() {
    const QByteArray defaults = readBack(seedPath("comm_params", "defaults.xml"));
    const QByteArray rich = readBack(seedPath("comm_params", "rich.xml"));
    const QByteArray empty = readBack(seedPath("topic_table", "empty.xml"));
    const QByteArray topics = readBack(seedPath("topic_table", "rich.xml"));
    compileSeed("defaults-empty.bin", defaults, &empty);
    compileSeed("rich-rich.bin", rich, &topics);
    compileSeed("parameters-only.bin", rich, nullptr);
    compileSeed("topics-only.bin", QByteArray(), &topics);
}

} // namespace

// Exits with 2 on a wrong argument count; otherwise the seed steps run in order, because
// compileSeeds reads the earlier files.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_make_seeds <corpus folder>\n");
        return 2;
    }
    corpus = QString::fromLocal8Bit(argv[1]);
    settingsSeeds();
    paramsSeeds();
    topicSeeds();
    compileSeeds();
    return 0;
}
