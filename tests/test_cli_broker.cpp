// qs40283-cli broker-test: one line per step, the closing line naming a failed step, and the
// exit status, against a real mosquitto.

#include "params/certificates.h"
#include "params/comm_params_file.h"
#include "support/cli_run.h"
#include "support/mosquitto_broker.h"
#include "topics/topic_table.h"
#include "workspace/workspace.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Runs the tool's broker-test command against one mosquitto broker started for the whole class,
// with each configuration written to its own folder under dir_.
class TestCliBroker : public QObject {
    Q_OBJECT

    std::unique_ptr<MosquittoBroker> broker_;
    // Holds one subfolder per configuration name, so runs do not share files.
    QTemporaryDir dir_;

    // A configuration for the plain listener that subscribes to the topics given.
    QString configuration(const QString& name, const QStringList& topics,
                          const std::function<void(CommParams&)>& change = {}) {
        // Writes a ParGen.xml pointing at the broker's plain port with fixed credentials, and a
        // topic table with one QoS 0 subscribe rule per topic.
        const QString configurationDir = dir_.filePath(name);
        QDir().mkpath(configurationDir);
        CommParams p;
        p.setValue(QStringLiteral("MQTT_Server_URL"), QStringLiteral("localhost"));
        p.setValue(QStringLiteral("MQTT_Server_Port"), QString::number(broker_->plainPort));
        p.setValue(QStringLiteral("MQTT_Client_ID"), QStringLiteral("converter-7"));
        p.setValue(QStringLiteral("MQTT_Username"), QStringLiteral("conv"));
        p.setValue(QStringLiteral("MQTT_Password"), QStringLiteral("secret"));
        // change runs after the defaults are set, so it can replace any of them, such as the
        // password in failingRuns.
        if (change) change(p);
        const ConfigurationFiles files = ConfigurationFiles::of(configurationDir);
        saveCommParams(files.parGen, p);
        TopicTable table;
        for (const QString& topic : topics) {
            SubscribeRule rule;
            rule.topic = topic;
            rule.qos = QStringLiteral("0");
            table.subscribe.append(rule);
        }
        saveTopicTable(table, files.mqttSetTopic);
        return configurationDir;
    }

private slots:
    void initTestCase() {
        QString reason;
        // A skip in initTestCase skips every test of the class, for example when mosquitto cannot
        // be found.
        if (!MosquittoBroker::available(&reason)) QSKIP(qPrintable(reason));
        broker_ = std::make_unique<MosquittoBroker>();
        QVERIFY2(broker_->start(), qPrintable(broker_->error()));
    }

    // The run expects the client identifier to be the configured one with "-test" appended, and
    // the TLS step to be skipped on the plain listener.
    void passingRun() {
        const CliRun run =
            runCli({QStringLiteral("broker-test"),
                    configuration(QStringLiteral("good"), {QStringLiteral("plant/a")})});
        // Prints the whole run to the test log, so a failing comparison can be read against it.
        qInfo().noquote() << "\n" << run.out;
        QCOMPARE(run.exitCode, 0);
        // trimmed drops the closing newline, so split gives no empty last line.
        const QStringList lines = run.out.trimmed().split(QLatin1Char('\n'));
        QCOMPARE(
            lines,
            (QStringList{
                QStringLiteral("Resolve broker name: ok - found 127.0.0.1"),
                QStringLiteral("TCP connection: ok - connected to 127.0.0.1:%1")
                    .arg(broker_->plainPort),
                QStringLiteral("TLS handshake: skipped: TLS (Transport Layer Security) is off"),
                QStringLiteral("MQTT connection: ok - accepted; client identifier "
                               "converter-7-test"),
                QStringLiteral("Subscribe: ok - plant/a: granted QoS 0"),
                QStringLiteral("Disconnect: ok"),
                QStringLiteral("Every step passed."),
            }));
    }

    void failingRuns_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("topics");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("failedLine");
        // Only the failed step's line and the closing line are checked. In "forbidden topic",
        // plant/a comes before office/x, and only office/x is expected in the failure line.
        QTest::newRow("bad password")
            << QStringLiteral("badpass") << QStringList{QStringLiteral("plant/a")}
            << QStringLiteral("nope")
            << QStringLiteral("MQTT connection: FAILED - refused: not authorised");
        QTest::newRow("forbidden topic")
            << QStringLiteral("forbidden")
            << QStringList{QStringLiteral("plant/a"), QStringLiteral("office/x")}
            << QStringLiteral("secret")
            << QStringLiteral("Subscribe: FAILED - office/x: refused by the broker");
    }
    void failingRuns() {
        QFETCH(QString, name);
        QFETCH(QStringList, topics);
        QFETCH(QString, password);
        QFETCH(QString, failedLine);
        const CliRun run =
            runCli({QStringLiteral("broker-test"), configuration(name, topics, [&](CommParams& p) {
                        p.setValue(QStringLiteral("MQTT_Password"), password);
                    })});
        qInfo().noquote() << "\n" << run.out;
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.out.contains(failedLine + QLatin1Char('\n')), qPrintable(run.out));
        // The step name is the text before the first colon, for example "MQTT connection". It must
        // be what the closing line names.
        const QString step = failedLine.section(QLatin1Char(':'), 0, 0);
        QVERIFY2(run.out.endsWith(QStringLiteral("The test failed at: %1\n").arg(step)),
                 qPrintable(run.out));
    }

    // Every row is wrong usage and expects exit status 2. "timeout zero" falls below the allowed
    // range of 1 to 3600 seconds.
    void usage_data() {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("no directory") << QStringList{};
        QTest::newRow("two directories") << QStringList{QStringLiteral("a"), QStringLiteral("b")};
        QTest::newRow("timeout without seconds")
            << QStringList{QStringLiteral("a"), QStringLiteral("--timeout")};
        QTest::newRow("timeout zero")
            << QStringList{QStringLiteral("a"), QStringLiteral("--timeout"), QStringLiteral("0")};
        QTest::newRow("unknown option")
            << QStringList{QStringLiteral("a"), QStringLiteral("--force")};
    }
    void usage() {
        QFETCH(QStringList, args);
        const CliRun run = runCli(QStringList{QStringLiteral("broker-test")} + args);
        QCOMPARE(run.exitCode, 2);
        // Either text is accepted, since the message can be the general usage line or the
        // command's own usage line.
        QVERIFY(run.err.contains(QStringLiteral("usage")) ||
                run.err.contains(QStringLiteral("broker-test DIR")));
    }

    // A folder that does not exist is not wrong usage. It gives exit status 1 and a message, not
    // 2.
    void missingDirectory() {
        const CliRun run =
            runCli({QStringLiteral("broker-test"), dir_.filePath(QStringLiteral("none"))});
        QCOMPARE(run.exitCode, 1);
        QVERIFY(run.err.contains(QStringLiteral("no such configuration directory")));
    }
};

QTEST_GUILESS_MAIN(TestCliBroker)
#include "test_cli_broker.moc"
