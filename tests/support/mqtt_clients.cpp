/*
 * Drives the mosquitto_pub and mosquitto_sub programs as the broker's user conv, and writes
 * configuration folders that point the converter at the same broker. The publishing helpers feed
 * the payload on standard input, so its bytes reach the broker unchanged. They report success only
 * on a normal zero exit within 30 s. The rule builders fill every other field of a topic rule with
 * fixed test values.
 */
#include "support/mqtt_clients.h"

#include "params/comm_params_file.h"
#include "workspace/workspace.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>

namespace {

// Arguments shared by every client call: the loopback address, the given port, and the user conv
// with password secret that addUser() creates.
QStringList login(quint16 port) {
    return {QStringLiteral("-h"),  QStringLiteral("127.0.0.1"), QStringLiteral("-p"),
            QString::number(port), QStringLiteral("-u"),        QStringLiteral("conv"),
            QStringLiteral("-P"),  QStringLiteral("secret")};
}

// Closing the write channel ends the client's input, so a client reading to the end knows the
// message is complete. A program that findExecutable cannot find never starts, and the result is
// false.
bool runWithInput(const QString& program, const QStringList& args, const QByteArray& input) {
    QProcess p;
    p.start(QStandardPaths::findExecutable(program), args);
    if (!p.waitForStarted()) return false;
    p.write(input);
    p.closeWriteChannel();
    return p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

} // namespace

bool mqttClientsInstalled() {
    return !QStandardPaths::findExecutable(QStringLiteral("mosquitto_pub")).isEmpty() &&
           !QStandardPaths::findExecutable(QStringLiteral("mosquitto_sub")).isEmpty();
}

bool publishMessage(quint16 port, const QString& topic, const QByteArray& payload, bool retained,
                    int qos) {
    QStringList args = login(port);
    // -s sends all of standard input as one message, so the payload, line feeds included, arrives
    // unchanged.
    args << QStringLiteral("-t") << topic << QStringLiteral("-q") << QString::number(qos)
         << QStringLiteral("-s");
    if (retained) args << QStringLiteral("-r");
    return runWithInput(QStringLiteral("mosquitto_pub"), args, payload);
}

bool publishLines(quint16 port, const QString& topic, const QByteArray& lines) {
    QStringList args = login(port);
    // -l sends each line of input as a message of its own: "1\n2\n" gives two messages, 1 and 2.
    args << QStringLiteral("-t") << topic << QStringLiteral("-l");
    return runWithInput(QStringLiteral("mosquitto_pub"), args, lines);
}

QByteArray retainedMessage(quint16 port, const QString& topic) {
    QStringList args = login(port);
    // -C 1 ends after one message, -N prints it without an added line feed, and -W 5 gives up
    // after 5 s. Only a message that arrives right after subscribing, such as a retained one, is
    // caught.
    args << QStringLiteral("-t") << topic << QStringLiteral("-C") << QStringLiteral("1")
         << QStringLiteral("-N") << QStringLiteral("-W") << QStringLiteral("5");
    QProcess p;
    p.start(QStandardPaths::findExecutable(QStringLiteral("mosquitto_sub")), args);
    // The 10 s wait outlasts -W 5, so a client that found nothing has still ended; its output is
    // then empty.
    if (!p.waitForFinished(10000)) return {};
#ifdef Q_OS_WIN
    // mosquitto_sub for Windows writes in text mode: each line feed of the payload comes out
    // with a carriage return before it (the tests' payloads hold none of their own).
    return p.readAllStandardOutput().replace("\r\n", "\n");
#else
    return p.readAllStandardOutput();
#endif
}

// Creates parent/name and sets the connection parameters. change runs after these defaults, so it
// can replace any of them. The parameters and rules are saved under the file names
// ConfigurationFiles gives for that folder, and the folder's path is returned.
QString writeMonitorConfiguration(const QString& parent, const QString& name, quint16 port,
                                  const TopicTable& rules,
                                  const std::function<void(CommParams&)>& change) {
    const QString configurationDir = QDir(parent).filePath(name);
    QDir().mkpath(configurationDir);
    CommParams p;
    p.setValue(QStringLiteral("MQTT_Server_URL"), QStringLiteral("localhost"));
    p.setValue(QStringLiteral("MQTT_Server_Port"), QString::number(port));
    p.setValue(QStringLiteral("MQTT_Client_ID"), QStringLiteral("converter-7"));
    p.setValue(QStringLiteral("MQTT_Username"), QStringLiteral("conv"));
    p.setValue(QStringLiteral("MQTT_Password"), QStringLiteral("secret"));
    if (change) change(p);
    const ConfigurationFiles files = ConfigurationFiles::of(configurationDir);
    saveCommParams(files.parGen, p);
    saveTopicTable(rules, files.mqttSetTopic);
    return configurationDir;
}

// Fixed choices: not retained, QoS 0, dimension 2, position 0, not hex.
PublishRule monitoredPublishRule(const QString& topic, const QString& dataType, const QString& tmpl,
                                 const QString& mnemonic) {
    PublishRule r;
    r.topic = topic;
    r.retained = QStringLiteral("N");
    r.qos = QStringLiteral("0");
    r.dataType = dataType;
    r.dimension = QStringLiteral("2");
    r.position = QStringLiteral("0");
    r.formatHex = QStringLiteral("N");
    r.templateText = tmpl;
    r.mnemonic = mnemonic;
    return r;
}

// The data type is always Int. qos becomes its decimal text and retained becomes Y or N: qos 1
// with retained true gives "1" and "Y".
SubscribeRule monitoredSubscribeRule(const QString& topic, const QString& tmpl, int qos,
                                     bool retained, const QString& mnemonic) {
    SubscribeRule r;
    r.topic = topic;
    r.retained = retained ? QStringLiteral("Y") : QStringLiteral("N");
    r.qos = QString::number(qos);
    r.dataType = QStringLiteral("Int");
    r.dimension = QStringLiteral("2");
    r.position = QStringLiteral("0");
    r.templateText = tmpl;
    r.mnemonic = mnemonic;
    return r;
}
