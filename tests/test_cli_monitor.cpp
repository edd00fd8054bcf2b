// qs40283-cli monitor and send against a real mosquitto: the lines printed, the CSV
// written, the exit status of a refused connection, and a test value received byte for
// byte.
#include "support/cli_run.h"
#include "support/fake_broker.h"
#include "support/mosquitto_broker.h"
#include "support/mqtt_clients.h"
#include "support/test_support.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <sys/mount.h>
#include <unistd.h>

// Shares one mosquitto broker and one configuration ("cli") across most tests. Tests that need a
// misbehaving broker use FakeBroker, whose handlers are called once per connection, in order. Test
// functions run in declaration order, and later tests overwrite the retained plant/cli/set
// message.
class TestCliMonitor : public QObject {
    Q_OBJECT
    std::unique_ptr<MosquittoBroker> broker_;
    QTemporaryDir dir_;
    // The configuration folder written in initTestCase. It has two publish rules (temp, count) and
    // two subscribe rules (set, bits).
    QString configuration_;

private slots:
    void initTestCase() {
        QString reason;
        // When mosquitto or its client tools are missing, every test in this class is skipped
        // instead of failing.
        if (!MosquittoBroker::available(&reason)) QSKIP(qPrintable(reason));
        if (!mqttClientsInstalled()) QSKIP("mosquitto_pub and mosquitto_sub are not installed");
        broker_ = std::make_unique<MosquittoBroker>();
        QVERIFY2(broker_->start(), qPrintable(broker_->error()));
        TopicTable table;
        // The mnemonic contains a real tab character. On stdout it appears escaped, as Oven\ttemp,
        // while the CSV file keeps the tab as is.
        table.publish.append(
            monitoredPublishRule(QStringLiteral("plant/cli/temp"), QStringLiteral("Float"),
                                 QStringLiteral("{\"t\":$VALUE$}"), QStringLiteral("Oven\ttemp")));
        table.publish.append(monitoredPublishRule(QStringLiteral("plant/cli/count"),
                                                  QStringLiteral("Int"), {},
                                                  QStringLiteral("Counter")));
        // Subscribe row 1: QoS 1, retained, and a template whose text contains a newline and a
        // euro sign.
        table.subscribe.append(monitoredSubscribeRule(QStringLiteral("plant/cli/set"),
                                                      QStringLiteral("S=$VALUE$\n\u20ac"), 1, true,
                                                      QStringLiteral("Setpoint")));
        // Subscribe row 2 has a bit-field template. sendRefusals expects send to reject it.
        table.subscribe.append(monitoredSubscribeRule(QStringLiteral("plant/cli/bits"),
                                                      QStringLiteral("@a0.4@"), 0, false,
                                                      QStringLiteral("Bits")));
        configuration_ = writeMonitorConfiguration(dir_.path(), QStringLiteral("cli"),
                                                   broker_->plainPort, table);
        // Retained: they reach the monitor as it subscribes.
        QVERIFY(
            publishMessage(broker_->plainPort, QStringLiteral("plant/cli/temp"), "{\"t\":20.5}"));
        // "x1" is not a whole number, so the Int rule reports it as "no match" with a reason
        // instead of a value.
        QVERIFY(publishMessage(broker_->plainPort, QStringLiteral("plant/cli/count"), "x1"));
    }

    void monitorPrintsEveryMessage() {
        const QString csv = dir_.filePath(QStringLiteral("messages.csv"));
        const CliRun run =
            runCli({QStringLiteral("monitor"), configuration_, QStringLiteral("--duration"),
                    QStringLiteral("2"), QStringLiteral("--csv"), csv});
        QCOMPARE(run.exitCode, 0);
        QStringList lines = run.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // Only the two retained publish messages arrive within the 2-second duration.
        QCOMPARE(lines.size(), 2);
        for (QString& line : lines)
            line = line.section(QLatin1Char('\t'), 1); // the time varies
        // Sorting is needed because the two retained messages can arrive in either order.
        lines.sort();
        // After the time field, the fields are: kind, row, mnemonic, topic, and then either the
        // value or "no match: " followed by the reason.
        QCOMPARE(lines,
                 (QStringList{QStringLiteral("publish\t1\tOven\\ttemp\tplant/cli/temp\t20.5"),
                              QStringLiteral("publish\t2\tCounter\tplant/cli/count\tno match: "
                                             "\"x1\" is not a whole number")}));
        // Every line starts with a UTC time in milliseconds, followed by a tab.
        QVERIFY(QRegularExpression(
                    QStringLiteral("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\\.\\d{3}Z\t"))
                    .match(run.out)
                    .hasMatch());
        const QByteArray written = readTestFile(csv);
        // The file starts with a UTF-8 byte order mark and a header row, and lines end in CRLF.
        QVERIFY(written.startsWith("\xEF\xBB\xBFtime,kind,row,mnemonic,topic,value,reason\r\n"));
        QVERIFY(written.contains(",publish,1,Oven\ttemp,plant/cli/temp,20.5,\r\n"));
        // Three CRLFs: the header plus the two records.
        QCOMPARE(written.count("\r\n"), 3);
    }

    void monitorJsonWithSubscribeRules() {
        // This message is published before the run and retained, so it arrives once
        // --subscribe-rules adds the subscribe topics.
        QVERIFY(publishMessage(broker_->plainPort, QStringLiteral("plant/cli/set"),
                               "S=7\n\xE2\x82\xAC"));
        const CliRun run = runCli({QStringLiteral("monitor"), configuration_,
                                   QStringLiteral("--duration"), QStringLiteral("2"),
                                   QStringLiteral("--subscribe-rules"), QStringLiteral("--json")});
        QCOMPARE(run.exitCode, 0);
        QMap<QString, QJsonObject> byTopic;
        for (const QString& line : run.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            const QJsonObject o = QJsonDocument::fromJson(line.toUtf8()).object();
            byTopic.insert(o.value(QStringLiteral("topic")).toString(), o);
        }
        // Three topics arrive: temp, count and set. Nothing has been published to plant/cli/bits.
        // A second message on the same topic would overwrite the first entry in the map.
        QCOMPARE(byTopic.size(), 3);
        const QJsonObject set = byTopic.value(QStringLiteral("plant/cli/set"));
        QCOMPARE(set.value(QStringLiteral("kind")).toString(), QStringLiteral("subscribe"));
        QCOMPARE(set.value(QStringLiteral("row")).toInt(), 1);
        // "S=7\n€" matches the row 1 template with 7 in place of $VALUE$, and the value is
        // reported as the number 7.
        QCOMPARE(set.value(QStringLiteral("number")).toDouble(), 7.0);
        const QJsonObject count = byTopic.value(QStringLiteral("plant/cli/count"));
        // In JSON, an unmatched message has a null value, and its reason is given without the "no
        // match: " prefix.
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
        // A port of 0 here means "use the running broker's port". Only the password differs, so
        // the broker itself refuses the login.
        QTest::newRow("wrong password")
            << "nope" << quint16(0) << "MQTT connection: refused: not authorised";
        // freePort gives a port where nothing listens, so the failure happens at the TCP level.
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
        // The reason must come immediately after the tool's prefix, and stdout must stay empty.
        QVERIFY2(run.err.startsWith(QStringLiteral("qs40283-cli: ") + reason), qPrintable(run.err));
        QVERIFY(run.out.isEmpty());
    }

    void sendShowsThenSends() {
        const QByteArray expected("S=42\n\xE2\x82\xAC");
        // With --yes, the payload is sent: row 1's template with 42 in place of $VALUE$.
        const CliRun sent = runCli({QStringLiteral("send"), configuration_, QStringLiteral("1"),
                                    QStringLiteral("42"), QStringLiteral("--yes")});
        QCOMPARE(sent.exitCode, 0);
        QCOMPARE(retainedMessage(broker_->plainPort, QStringLiteral("plant/cli/set")), expected);
        // Without --yes: the exact payload is shown and nothing goes out (the retained
        // message is still the one sent above).
        const CliRun shown = runCli(
            {QStringLiteral("send"), configuration_, QStringLiteral("1"), QStringLiteral("43")});
        QCOMPARE(shown.exitCode, 0);
        // The payload is 8 bytes: "S=43\n" is 5 bytes, and the UTF-8 euro sign is 3 more.
        QCOMPARE(shown.outBytes, QByteArray("topic: plant/cli/set\n"
                                            "QoS: 1, retained: yes\n"
                                            "payload (8 bytes):\n"
                                            "S=43\n\xE2\x82\xAC\n"
                                            "not sent: add --yes to send it\n"));
        QCOMPARE(retainedMessage(broker_->plainPort, QStringLiteral("plant/cli/set")), expected);
    }

    // "sent" means the broker has the message: at every QoS and size, what mosquitto then
    // holds (retained) is the payload, byte for byte. QoS 0 has no acknowledgement; the tool
    // counted it sent once it was written, and sizes from 64 KiB on were cut off on the way.
    void sentMeansDelivered_data() {
        QTest::addColumn<int>("qos");
        QTest::addColumn<int>("size");
        // This gives 9 rows: each QoS paired with one size below 64 KiB, exactly 64 KiB, and one
        // above.
        for (int qos : {0, 1, 2})
            for (int size : {1000, 65536, 120000})
                QTest::addRow("QoS %d, %d bytes", qos, size) << qos << size;
    }
    void sentMeansDelivered() {
        QFETCH(int, qos);
        QFETCH(int, size);
        // Each row uses its own topic and configuration folder, so the retained values of
        // different rows never mix.
        const QString topic = QStringLiteral("plant/big/q%1-%2").arg(qos).arg(size);
        TopicTable table;
        table.subscribe.append(monitoredSubscribeRule(topic, QStringLiteral("$VALUE$"), qos, true,
                                                      QStringLiteral("Big")));
        const QString dir = writeMonitorConfiguration(
            dir_.path(), QStringLiteral("big-%1-%2").arg(qos).arg(size), broker_->plainPort, table);
        QByteArray value(size, 'x');
        // Every 1000th byte becomes a digit: for example, offset 65000 holds '5'. A truncated or
        // shifted payload then differs in the digits, not only in its length.
        for (int i = 0; i < size; i += 1000)
            value[i] = char('0' + (i / 1000) % 10); // a cut or a shift shows
        const CliRun sent = runCli({QStringLiteral("send"), dir, QStringLiteral("1"),
                                    QString::fromLatin1(value), QStringLiteral("--yes")});
        QVERIFY2(sent.exitCode == 0, qPrintable(sent.err));
        const QByteArray delivered = retainedMessage(broker_->plainPort, topic);
        // The sizes are compared first so a failure reports the two lengths. Printing the two
        // 120000-byte arrays would be unreadable.
        QCOMPARE(delivered.size(), value.size());
        QVERIFY(delivered == value);
    }

    void sendRefusals_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("error");
        // Row 2 is the bit-field rule. Row 3 does not exist, since there are only two subscribe
        // rules. Both are refusals with exit 1. A row or value argument that is malformed or
        // missing is a usage error, exit 2.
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
        // --yes is added to every row, so each run would actually send if the arguments were
        // accepted.
        const CliRun run = runCli(QStringList{QStringLiteral("send"), configuration_} + args +
                                  QStringList{QStringLiteral("--yes")});
        QCOMPARE(run.exitCode, exitCode);
        QVERIFY2(run.err.contains(error), qPrintable(run.err));
    }

    // --csv on a disk that fills up: the records are written as they come, and the first
    // write that fails ends the run at once (not after its duration) with the reason; the
    // file is in place and holds whole records, as many as the message says. The retained
    // messages of twelve topics reach the monitor as it subscribes: more than the 4 KiB of a
    // tmpfs of one page hold.
    void csvOnAFullDiskStopsAtTheFirstFailedWrite() {
        const QString mount = dir_.filePath(QStringLiteral("full"));
        QVERIFY(QDir().mkpath(mount));
        const QByteArray native = QFile::encodeName(mount);
        // A 4 KiB tmpfs can only be mounted by root; otherwise the test is skipped.
        if (::mount("tmpfs", native.constData(), "tmpfs", 0, "size=4k") != 0)
            QSKIP("cannot mount a small tmpfs here (the test must run as root)");
        // The guard detaches the mount even when a QVERIFY below returns early. MNT_DETACH
        // unmounts lazily, even while the monitor process might still hold the file.
        const auto unmount = qScopeGuard([&] { ::umount2(native.constData(), MNT_DETACH); });
        TopicTable table;
        table.publish.append(monitoredPublishRule(QStringLiteral("plant/full/t00"),
                                                  QStringLiteral("String"),
                                                  QStringLiteral("$VALUE$"), QStringLiteral("f")));
        const QString dir = writeMonitorConfiguration(dir_.path(), QStringLiteral("full-disk"),
                                                      broker_->plainPort, table);
        // Twelve payloads of 500 bytes make 6000 bytes, before any CSV overhead. That is well
        // beyond 4096.
        for (int i = 0; i < 12; ++i)
            QVERIFY(publishMessage(broker_->plainPort,
                                   QStringLiteral("plant/full/t%1").arg(i, 2, 10, QLatin1Char('0')),
                                   QByteArray(500, char('a' + i))));
        const QString csv = mount + QStringLiteral("/messages.csv");
        // The duration is never reached: the run ends at the failed write.
        const CliRun run = runCli({QStringLiteral("monitor"), dir, QStringLiteral("--duration"),
                                   QStringLiteral("50"), QStringLiteral("--csv"), csv});
        QCOMPARE(run.exitCode, 1);
        const QRegularExpression said(QStringLiteral(
            "^qs40283-cli: .*messages.csv: cannot be written \\(no space left on device\\); "
            "the recording stopped there: the file holds the (\\d+) messages received before\n$"));
        const QRegularExpressionMatch match = said.match(run.err);
        QVERIFY2(match.hasMatch(), qPrintable(run.err));
        const QByteArray written = readTestFile(csv);
        QVERIFY(written.startsWith("\xEF\xBB\xBFtime,kind,row,mnemonic,topic,value,reason\r\n"));
        // A trailing CRLF shows that the file ends on a whole record, with no partial record
        // written.
        QVERIFY(written.endsWith("\r\n"));
        // The header row is subtracted; the remaining count must match the number the error
        // message gives.
        const int records = int(written.count("\r\n")) - 1;
        QCOMPARE(records, match.captured(1).toInt());
        QVERIFY(records < 12);
        // Nothing but the file is left on the disk (no temporary).
        QCOMPARE(QDir(mount).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("messages.csv")});
    }

    // The CSV file is looked at (and a file made beside it) before connecting: a run is
    // never recorded for nothing. The broker named is not there, so a check made after the
    // run would report the connection instead.
    void csvTargetCheckedBeforeConnecting_data() {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("reason");
#ifndef Q_OS_WIN // (QFile::link makes a shortcut there, not a symbolic link)
        QTest::newRow("link") << "link.csv"
                              << "link";
#endif
        QTest::newRow("folder") << "folder.csv"
                                << "folder";
        QTest::newRow("missing folder") << "missing/messages.csv"
                                        << "messages.csv";
    }
    void csvTargetCheckedBeforeConnecting() {
        QFETCH(QString, target);
        QFETCH(QString, reason);
        QTemporaryDir place;
        // link.csv is a symbolic link to elsewhere.csv, which does not exist. Writing through the
        // link would create elsewhere.csv.
        QVERIFY(QFile::link(place.filePath(QStringLiteral("elsewhere.csv")),
                            place.filePath(QStringLiteral("link.csv"))));
        QVERIFY(QDir(place.path()).mkdir(QStringLiteral("folder.csv")));
        TopicTable table;
        table.publish.append(monitoredPublishRule(QStringLiteral("plant/x"), QStringLiteral("Int"),
                                                  {}, QStringLiteral("x")));
        // Nothing listens on the configured port. If the CSV target were checked after connecting,
        // stderr would report the TCP failure instead.
        const QString dir = writeMonitorConfiguration(
            dir_.path(), QStringLiteral("csv-%1").arg(QTest::currentDataTag()),
            MosquittoBroker::freePort(), table);
        const CliRun run =
            runCli({QStringLiteral("monitor"), dir, QStringLiteral("--duration"),
                    QStringLiteral("30"), QStringLiteral("--csv"), place.filePath(target)});
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains(reason) && !run.err.contains(QStringLiteral("TCP")),
                 qPrintable(run.err));
        QVERIFY(!QFileInfo::exists(place.filePath(QStringLiteral("elsewhere.csv"))));
        // QDir::System is included because Qt lists broken symbolic links only with that flag. The
        // list must hold just the two entries made here, with no file created beside the target.
        QCOMPARE(
            QDir(place.path())
                .entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot | QDir::Hidden),
            (QStringList{QStringLiteral("folder.csv"), QStringLiteral("link.csv")}));
    }

    // A topic of 65,000 characters is printed and kept shortened, its size named.
    void longTopicsAreShortened() {
#ifdef Q_OS_WIN
        QSKIP("a Windows command line holds at most 32767 characters: mosquitto_pub cannot be "
              "given the topic");
#endif
        const QByteArray topic = "plant/cli/" + QByteArray(65000, 'a') + "/end";
        const QString csv = dir_.filePath(QStringLiteral("long.csv"));
        // QProcess is used directly because the message has to be published while the monitor is
        // running, not before it starts.
        QProcess monitor;
        monitor.start(QStringLiteral(QS_CLI_PATH),
                      {QStringLiteral("monitor"), configuration_, QStringLiteral("--duration"),
                       QStringLiteral("3"), QStringLiteral("--csv"), csv});
        QVERIFY(monitor.waitForStarted());
        QTest::qWait(1500); // subscribed by then; the message below is not retained
        QVERIFY(publishMessage(broker_->plainPort, QString::fromLatin1(topic), "5", false));
        QVERIFY(monitor.waitForFinished(20000));
        QCOMPARE(monitor.exitCode(), 0);
        const QString out = QString::fromUtf8(monitor.readAllStandardOutput());
        // The whole topic is 10 + 65000 + 4 = 65014 bytes. The display keeps the first 128
        // characters ("plant/cli/" plus 118 a's) and the last 128 (124 a's plus "/end"), with the
        // full size named between them.
        const QString shown = QStringLiteral("plant/cli/") + QString(118, u'a') +
                              QStringLiteral("\u2026(65014 B)\u2026") + QString(124, u'a') +
                              QStringLiteral("/end");
        // No rule covers this topic, so the kind, row and mnemonic fields are shown as "-".
        QVERIFY2(out.contains(QStringLiteral("\t-\t-\t-\t") + shown + QStringLiteral("\t5")),
                 qPrintable(out.left(600)));
        // A CSV record with the full topic would be over 65000 bytes; staying under 2000 shows the
        // CSV keeps the shortened topic too.
        QVERIFY(readTestFile(csv).size() < 2000);
    }

    // A broker that goes away in the middle of a packet: the reason in words, not
    // "Success"; without --reconnect the command ends with exit status 1.
    void lostMidPacketNamesTheReason() {
        FakeBroker fake({[](FakeBrokerConnection& c) {
            if (!c.acceptClient()) return;
            const QByteArray packet =
                FakeBrokerConnection::publishPacket("plant/x", QByteArray(1000, 'x'));
            // The packet is cut off after 300 of its more than 1000 bytes. Returning from the
            // handler then ends the connection.
            c.send(packet.left(300)); // then gone
        }});
        QVERIFY(fake.start());
        TopicTable table;
        table.publish.append(monitoredPublishRule(QStringLiteral("plant/x"), QStringLiteral("Int"),
                                                  {}, QStringLiteral("x")));
        const QString dir = writeMonitorConfiguration(
            dir_.path(), QStringLiteral("fake-lost"), fake.port(), table, [](CommParams& p) {
                p.setValue(QStringLiteral("MQTT_Username"), QString());
                p.setValue(QStringLiteral("MQTT_Password"), QString());
            });
        const CliRun run = runCli(
            {QStringLiteral("monitor"), dir, QStringLiteral("--duration"), QStringLiteral("20")});
        // The run ends with exit 1 after the loss, well before its 20-second duration.
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains(QStringLiteral("connection lost: the broker closed the "
                                                 "connection in the middle of a packet")),
                 qPrintable(run.err));
        QVERIFY(!run.err.contains(QStringLiteral("Success")));
    }

    // QoS 2 messages the broker never releases are not kept without bound: past 32 MiB the
    // connection ends, and the reason says so (it once grew to gigabytes with exit 0).
    void incompleteQos2IsBounded() {
        FakeBroker fake({[](FakeBrokerConnection& c) {
            if (!c.acceptClient()) return;
            const QByteArray payload(20 * 1024, '7');
            // 2000 messages of 20 KiB come to about 39 MiB, past the 32 MiB bound. None is ever
            // released, and if a send fails the handler stops early.
            for (int i = 0; i < 2000; ++i)
                if (!c.send(
                        FakeBrokerConnection::publishPacket("plant/x", payload, 2, quint16(i + 1))))
                    return;
            quint8 header = 0;
            QByteArray body;
            // The handler keeps reading until the client leaves or 20 s pass with no packet, so
            // the connection stays open while the client applies its bound.
            while (c.readPacket(header, body, 20000)) {
            }
        }});
        QVERIFY(fake.start());
        TopicTable table;
        table.publish.append(monitoredPublishRule(QStringLiteral("plant/x"), QStringLiteral("Int"),
                                                  {}, QStringLiteral("x")));
        table.publish[0].qos = QStringLiteral("2");
        const QString dir =
            writeMonitorConfiguration(dir_.path(), QStringLiteral("fake-qos2"), fake.port(), table);
        const CliRun run = runCli(
            {QStringLiteral("monitor"), dir, QStringLiteral("--duration"), QStringLiteral("30")});
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains(QStringLiteral("QoS 2 messages")) &&
                     run.err.contains(QStringLiteral("incomplete, more than are kept")),
                 qPrintable(run.err));
        // QoS 2 messages that were never released are not printed.
        QVERIFY(run.out.isEmpty());
    }

    // A payload larger than the monitor reads never enters it whole: it is named with its
    // size, acknowledged (QoS 1), and the messages after it still come.
    void oversizedPayloadIsNamedNotKept() {
        bool acknowledged = false;
        FakeBroker fake({[&](FakeBrokerConnection& c) {
            if (!c.acceptClient()) return;
            // The large message is QoS 1 with packet id 77. The one-byte message "6" that follows
            // uses publishPacket's defaults.
            c.send(
                FakeBrokerConnection::publishPacket("plant/x", QByteArray(3'000'000, '5'), 1, 77));
            c.send(FakeBrokerConnection::publishPacket("plant/x", "6"));
            quint8 header = 0;
            QByteArray body;
            // Reading continues until MQTT DISCONNECT (0xE0). A PUBACK (0x40) whose body is packet
            // id 77 as two big-endian bytes (0x00, then 'M', which is 0x4D) sets the flag.
            while (c.readPacket(header, body, 20000) && header != 0xE0)
                acknowledged = acknowledged || (header == 0x40 && body == QByteArray("\0M", 2));
        }});
        QVERIFY(fake.start());
        TopicTable table;
        table.publish.append(monitoredPublishRule(QStringLiteral("plant/x"), QStringLiteral("Int"),
                                                  {}, QStringLiteral("x")));
        table.publish[0].qos = QStringLiteral("1");
        const QString dir =
            writeMonitorConfiguration(dir_.path(), QStringLiteral("fake-big"), fake.port(), table);
        const CliRun run = runCli(
            {QStringLiteral("monitor"), dir, QStringLiteral("--duration"), QStringLiteral("3")});
        QCOMPARE(run.exitCode, 0);
        const QStringList lines = run.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 2);
        QVERIFY2(lines[0].endsWith(QStringLiteral("\tplant/x\tno match: the payload has 3000000 "
                                                  "bytes, more than 64 KiB")),
                 qPrintable(lines[0]));
        QVERIFY(lines[1].endsWith(QStringLiteral("\tplant/x\t6")));
        // QTRY_VERIFY polls because the handler may record the PUBACK only after the client
        // process has exited.
        QTRY_VERIFY(acknowledged);
    }

    // send reads nothing the broker sends unasked: a large message costs it nothing.
    void sendIgnoresAnUnsolicitedMessage() {
        FakeBroker fake({[](FakeBrokerConnection& c) {
            quint8 type = 0;
            QByteArray body;
            // The handler reads the CONNECT, answers with a CONNACK, and then sends 5 MB that the
            // client never asked for.
            if (!c.readPacket(type, body) || !c.send(QByteArray("\x20\x02\x00\x00", 4))) return;
            c.send(FakeBrokerConnection::publishPacket("unasked", QByteArray(5'000'000, 'u')));
            // Packets are skipped until the client's PUBLISH, whose type is 0x3 in the high
            // nibble.
            while (c.readPacket(type, body) && (type & 0xF0) != 0x30) {
            }
            // The variable header starts with a two-byte big-endian topic length. The packet id
            // follows the topic, and it is echoed back in a PUBACK.
            const int topicLength = (quint8(body[0]) << 8) | quint8(body[1]);
            c.send(QByteArray("\x40\x02", 2) + body.mid(2 + topicLength, 2));
            c.readPacket(type, body, 5000);
        }});
        QVERIFY(fake.start());
        TopicTable table;
        // The rule is QoS 1, so send waits for the PUBACK before it reports "sent".
        table.subscribe.append(monitoredSubscribeRule(
            QStringLiteral("plant/s"), QStringLiteral("$VALUE$"), 1, false, QStringLiteral("s")));
        const QString dir =
            writeMonitorConfiguration(dir_.path(), QStringLiteral("fake-send"), fake.port(), table);
        const CliRun run = runCli({QStringLiteral("send"), dir, QStringLiteral("1"),
                                   QStringLiteral("5"), QStringLiteral("--yes")});
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        QVERIFY(run.out.endsWith(QStringLiteral("sent\n")));
    }

    // With --reconnect the command tries again after the loss and goes on receiving.
    void reconnectAfterALoss() {
        // The first connection delivers "1" and then closes after 200 ms. The second delivers "2"
        // and stays open until the client disconnects.
        FakeBroker fake({[](FakeBrokerConnection& c) {
                             if (!c.acceptClient()) return;
                             c.send(FakeBrokerConnection::publishPacket("plant/x", "1"));
                             QThread::msleep(200);
                         },
                         [](FakeBrokerConnection& c) {
                             if (!c.acceptClient()) return;
                             c.send(FakeBrokerConnection::publishPacket("plant/x", "2"));
                             quint8 header = 0;
                             QByteArray body;
                             while (c.readPacket(header, body, 20000) && header != 0xE0) {
                             }
                         }});
        QVERIFY(fake.start());
        TopicTable table;
        table.publish.append(monitoredPublishRule(QStringLiteral("plant/x"), QStringLiteral("Int"),
                                                  {}, QStringLiteral("x")));
        const QString dir = writeMonitorConfiguration(
            dir_.path(), QStringLiteral("fake-again"), fake.port(), table, [](CommParams& p) {
                p.setValue(QStringLiteral("MQTT_Username"), QString());
                p.setValue(QStringLiteral("MQTT_Password"), QString());
            });
        const CliRun run = runCli({QStringLiteral("monitor"), dir, QStringLiteral("--duration"),
                                   QStringLiteral("4"), QStringLiteral("--reconnect")});
        QCOMPARE(run.exitCode, 0);
        // There are exactly two connections: the first one and a single reconnection.
        QCOMPARE(fake.connections(), 2);
        const QStringList lines = run.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QVERIFY2(lines.size() == 2, qPrintable(run.out + run.err));
        QVERIFY(lines[0].endsWith(QStringLiteral("\tplant/x\t1")));
        QVERIFY(lines[1].endsWith(QStringLiteral("\tplant/x\t2")));
        // Said once: "connection lost", not "connection lost: The connection was lost.".
        QVERIFY2(run.err.contains(QStringLiteral("connection lost; trying again in 1 s (try 1)")) &&
                     run.err.contains(QStringLiteral("connected again (reconnection 1)")),
                 qPrintable(run.err));
    }

    // send's VALUE: invalid UTF-8 is named as such (not as a file name); control
    // characters are refused as set refuses them, unless --raw.
    void sendValueChecks() {
#ifdef Q_OS_WIN
        QSKIP("Windows passes arguments as UTF-16: none holds bytes that are not UTF-8");
#endif
        const QString cli = QStringLiteral(QS_CLI_PATH);
        // The shell is used to build an argument that is not valid UTF-8: printf 'ab\377' gives
        // 'a', 'b' and byte 0xFF. The 0xFF is at position 3, counting from 1.
        const CliRun invalid =
            runCli({QStringLiteral("-c"),
                    QStringLiteral("exec \"$0\" send \"$1\" 1 \"$(printf 'ab\\377')\""), cli,
                    configuration_},
                   QStringLiteral("/bin/sh"));
        QCOMPARE(invalid.exitCode, 1);
        QVERIFY2(invalid.err.contains(QStringLiteral("VALUE is not valid UTF-8 text (the byte at "
                                                     "position 3)")) &&
                     !invalid.err.contains(QStringLiteral("rename")),
                 qPrintable(invalid.err));
        for (const QString& value :
             {QStringLiteral("\x1B[2J"), QStringLiteral("a\x01"), QStringLiteral("1\n2")}) {
            const CliRun refused = runCli({QStringLiteral("send"), configuration_,
                                           QStringLiteral("1"), value, QStringLiteral("--yes")});
            QCOMPARE(refused.exitCode, 2);
            QVERIFY2(refused.err.contains(QStringLiteral("VALUE holds a control character")),
                     qPrintable(refused.err));
        }
        const CliRun raw = runCli({QStringLiteral("send"), configuration_, QStringLiteral("1"),
                                   QStringLiteral("\x1B") + QLatin1Char('7'),
                                   QStringLiteral("--yes"), QStringLiteral("--raw")});
        QCOMPARE(raw.exitCode, 0);
        QCOMPARE(retainedMessage(broker_->plainPort, QStringLiteral("plant/cli/set")),
                 QByteArray("S=\x1B"
                            "7\n\xE2\x82\xAC"));
    }

    void monitorUsage_data() {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("no directory") << QStringList{};
        // Each row is a malformed call: no folder, an option missing its value, a zero duration,
        // or --yes, which send accepts and monitor does not. The folder "a" does not exist, so the
        // usage check must come first.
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
        // Every usage error prints the monitor synopsis, and only its "monitor DIR" part is
        // checked.
        QVERIFY(run.err.contains(QStringLiteral("monitor DIR")));
    }
};

QTEST_GUILESS_MAIN(TestCliMonitor)
#include "test_cli_monitor.moc"
