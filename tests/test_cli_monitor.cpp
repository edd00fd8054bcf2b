// qs40283-cli monitor and send against a real mosquitto: the lines printed, the CSV
// written, the exit status of a refused connection, and a test value received byte for
// byte.
#include "support/cli_run.h"
#include "support/mosquitto_broker.h"
#include "support/mqtt_clients.h"
#include "support/test_support.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

class TestCliMonitor : public QObject {
    Q_OBJECT
    std::unique_ptr<MosquittoBroker> broker_;
    QTemporaryDir dir_;
    QString project_;

private slots:
    void initTestCase() {
        QString reason;
        if (!MosquittoBroker::available(&reason)) QSKIP(qPrintable(reason));
        if (!mqttClientsInstalled()) QSKIP("mosquitto_pub and mosquitto_sub are not installed");
        broker_ = std::make_unique<MosquittoBroker>();
        QVERIFY2(broker_->start(), qPrintable(broker_->error()));
        TopicTable table;
        table.publish.append(
            monitoredPublishRule(QStringLiteral("plant/cli/temp"), QStringLiteral("Float"),
                                 QStringLiteral("{\"t\":$VALUE$}"), QStringLiteral("Oven\ttemp")));
        table.publish.append(monitoredPublishRule(QStringLiteral("plant/cli/count"),
                                                  QStringLiteral("Int"), {},
                                                  QStringLiteral("Counter")));
        table.subscribe.append(monitoredSubscribeRule(QStringLiteral("plant/cli/set"),
                                                      QStringLiteral("S=$VALUE$\n\u20ac"), 1, true,
                                                      QStringLiteral("Setpoint")));
        table.subscribe.append(monitoredSubscribeRule(QStringLiteral("plant/cli/bits"),
                                                      QStringLiteral("@a0.4@"), 0, false,
                                                      QStringLiteral("Bits")));
        project_ = writeMonitorConfiguration(dir_.path(), QStringLiteral("cli"), broker_->plainPort,
                                             table);
        // Retained: they reach the monitor as it subscribes.
        QVERIFY(
            publishMessage(broker_->plainPort, QStringLiteral("plant/cli/temp"), "{\"t\":20.5}"));
        QVERIFY(publishMessage(broker_->plainPort, QStringLiteral("plant/cli/count"), "x1"));
    }

    void monitorPrintsEveryMessage() {
        const QString csv = dir_.filePath(QStringLiteral("messages.csv"));
        const CliRun run =
            runCli({QStringLiteral("monitor"), project_, QStringLiteral("--duration"),
                    QStringLiteral("2"), QStringLiteral("--csv"), csv});
        QCOMPARE(run.exitCode, 0);
        QStringList lines = run.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 2);
        for (QString& line : lines)
            line = line.section(QLatin1Char('\t'), 1); // the time varies
        lines.sort();
        QCOMPARE(lines,
                 (QStringList{QStringLiteral("publish\t1\tOven\\ttemp\tplant/cli/temp\t20.5"),
                              QStringLiteral("publish\t2\tCounter\tplant/cli/count\tno match: "
                                             "\"x1\" is not a whole number")}));
        QVERIFY(QRegularExpression(
                    QStringLiteral("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\\.\\d{3}Z\t"))
                    .match(run.out)
                    .hasMatch());
        const QByteArray written = readTestFile(csv);
        QVERIFY(written.startsWith("\xEF\xBB\xBFtime,kind,row,mnemonic,topic,value,reason\r\n"));
        QVERIFY(written.contains(",publish,1,Oven\ttemp,plant/cli/temp,20.5,\r\n"));
        QCOMPARE(written.count("\r\n"), 3);
    }

    void monitorJsonWithSubscribeRules() {
        QVERIFY(publishMessage(broker_->plainPort, QStringLiteral("plant/cli/set"),
                               "S=7\n\xE2\x82\xAC"));
        const CliRun run = runCli({QStringLiteral("monitor"), project_,
                                   QStringLiteral("--duration"), QStringLiteral("2"),
                                   QStringLiteral("--subscribe-rules"), QStringLiteral("--json")});
        QCOMPARE(run.exitCode, 0);
        QMap<QString, QJsonObject> byTopic;
        for (const QString& line : run.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            const QJsonObject o = QJsonDocument::fromJson(line.toUtf8()).object();
            byTopic.insert(o.value(QStringLiteral("topic")).toString(), o);
        }
        QCOMPARE(byTopic.size(), 3);
        const QJsonObject set = byTopic.value(QStringLiteral("plant/cli/set"));
        QCOMPARE(set.value(QStringLiteral("kind")).toString(), QStringLiteral("subscribe"));
        QCOMPARE(set.value(QStringLiteral("row")).toInt(), 1);
        QCOMPARE(set.value(QStringLiteral("number")).toDouble(), 7.0);
        const QJsonObject count = byTopic.value(QStringLiteral("plant/cli/count"));
        QVERIFY(count.value(QStringLiteral("value")).isNull());
        QCOMPARE(count.value(QStringLiteral("reason")).toString(),
                 QStringLiteral("\"x1\" is not a whole number"));
        QCOMPARE(byTopic.value(QStringLiteral("plant/cli/temp"))
                     .value(QStringLiteral("number"))
                     .toDouble(),
                 20.5);
    }

    void refusedConnectionExitsOne_data() {
        QTest::addColumn<QString>("password");
        QTest::addColumn<quint16>("port");
        QTest::addColumn<QString>("reason");
        QTest::newRow("wrong password")
            << "nope" << quint16(0) << "MQTT connection: refused: not authorised";
        QTest::newRow("nothing listening")
            << "secret" << MosquittoBroker::freePort() << "TCP connection: 127.0.0.1:";
    }
    void refusedConnectionExitsOne() {
        QFETCH(QString, password);
        QFETCH(quint16, port);
        QFETCH(QString, reason);
        TopicTable table;
        table.publish.append(monitoredPublishRule(QStringLiteral("plant/x"), QStringLiteral("Int"),
                                                  {}, QStringLiteral("x")));
        const QString dir = writeMonitorConfiguration(
            dir_.path(), QStringLiteral("refused-%1").arg(QTest::currentDataTag()),
            port ? port : broker_->plainPort, table,
            [&](CommParams& p) { p.setValue(QStringLiteral("MQTT_Password"), password); });
        const CliRun run = runCli(
            {QStringLiteral("monitor"), dir, QStringLiteral("--timeout"), QStringLiteral("2")});
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.startsWith(QStringLiteral("qs40283-cli: ") + reason), qPrintable(run.err));
        QVERIFY(run.out.isEmpty());
    }

    void sendShowsThenSends() {
        const QByteArray expected("S=42\n\xE2\x82\xAC");
        const CliRun sent = runCli({QStringLiteral("send"), project_, QStringLiteral("1"),
                                    QStringLiteral("42"), QStringLiteral("--yes")});
        QCOMPARE(sent.exitCode, 0);
        QCOMPARE(retainedMessage(broker_->plainPort, QStringLiteral("plant/cli/set")), expected);
        // Without --yes: the exact payload is shown and nothing goes out (the retained
        // message is still the one sent above).
        const CliRun shown =
            runCli({QStringLiteral("send"), project_, QStringLiteral("1"), QStringLiteral("43")});
        QCOMPARE(shown.exitCode, 0);
        QCOMPARE(shown.outBytes, QByteArray("topic: plant/cli/set\n"
                                            "QoS: 1, retained: yes\n"
                                            "payload (8 bytes):\n"
                                            "S=43\n\xE2\x82\xAC\n"
                                            "not sent: add --yes to send it\n"));
        QCOMPARE(retainedMessage(broker_->plainPort, QStringLiteral("plant/cli/set")), expected);
    }

    void sendRefusals_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("error");
        QTest::newRow("bit fields") << QStringList{QStringLiteral("2"), QStringLiteral("1")} << 1
                                    << "subscribe rule 2: the template holds bit fields";
        QTest::newRow("no such rule") << QStringList{QStringLiteral("3"), QStringLiteral("1")} << 1
                                      << "there is no subscribe rule in row 3";
        QTest::newRow("row not a number")
            << QStringList{QStringLiteral("x"), QStringLiteral("1")} << 2 << "ROW is a row number";
        QTest::newRow("value missing")
            << QStringList{QStringLiteral("1")} << 2 << "DIR, ROW and VALUE are needed";
    }
    void sendRefusals() {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QString, error);
        const CliRun run = runCli(QStringList{QStringLiteral("send"), project_} + args +
                                  QStringList{QStringLiteral("--yes")});
        QCOMPARE(run.exitCode, exitCode);
        QVERIFY2(run.err.contains(error), qPrintable(run.err));
    }

    void monitorUsage_data() {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("no directory") << QStringList{};
        QTest::newRow("duration without seconds")
            << QStringList{QStringLiteral("a"), QStringLiteral("--duration")};
        QTest::newRow("duration zero")
            << QStringList{QStringLiteral("a"), QStringLiteral("--duration"), QStringLiteral("0")};
        QTest::newRow("csv without file")
            << QStringList{QStringLiteral("a"), QStringLiteral("--csv")};
        QTest::newRow("unknown option")
            << QStringList{QStringLiteral("a"), QStringLiteral("--yes")};
    }
    void monitorUsage() {
        QFETCH(QStringList, args);
        const CliRun run = runCli(QStringList{QStringLiteral("monitor")} + args);
        QCOMPARE(run.exitCode, 2);
        QVERIFY(run.err.contains(QStringLiteral("monitor DIR")));
    }
};

QTEST_GUILESS_MAIN(TestCliMonitor)
#include "test_cli_monitor.moc"
