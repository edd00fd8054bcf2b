#include "common/xml_read.h"
#include "device/icmp_echo_client.h"
#include "support/cli_run.h"
#include "support/read_only_directory.h"
#include "support/stand_in_updater.h"
#include "support/test_support.h"
#include "workspace/handover_record.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>

namespace {

using Run = CliRun;

// The tool's program folder is its own folder, so every test runs a copy of it placed in a
// temporary program folder: the script and the stand-in updater live there.
class CliCopy {
public:
    explicit CliCopy(const QString& programDir) : programDir_(programDir) {
        path_ = QDir(programDir).filePath(QStringLiteral("qs40283-cli"));
        QFile::remove(path_);
        if (!QFile::copy(QStringLiteral(QS_CLI_PATH), path_)) qFatal("cannot copy %s", QS_CLI_PATH);
    }

    Run run(const QStringList& args, const QString& echoHook = QString(),
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment()) const {
        if (echoHook.isEmpty())
            env.remove(QStringLiteral("QS40283_TEST_ECHO"));
        else
            env.insert(QStringLiteral("QS40283_TEST_ECHO"), echoHook);
        return runCli(args, path_, env);
    }
    const QString& path() const { return path_; }

private:
    QString programDir_;
    QString path_;
};

} // namespace

class TestCliUpdate : public QObject {
    Q_OBJECT

    QTemporaryDir tmp_;
    QString programDir_;
    QString configurationDir_;
    std::unique_ptr<CliCopy> cli_;

    QString inProgramDir(const char* name) const {
        return QDir(programDir_).filePath(QLatin1String(name));
    }

private slots:
    void initTestCase() {
        QVERIFY(tmp_.isValid());
        programDir_ = tmp_.path();
        cli_ = std::make_unique<CliCopy>(programDir_);
    }

    void init() {
        configurationDir_ = QDir(programDir_).filePath(QStringLiteral("PROJECTS/Plant"));
        QDir(configurationDir_).removeRecursively();
        QVERIFY(QDir().mkpath(QDir(configurationDir_).filePath(QStringLiteral("bin"))));
        for (const char* name : {"Ethernet_Update.xml", "updater-runs.txt", "Ethernet_Update"})
            QFile::remove(inProgramDir(name));
        writeStandInUpdater(QDir(programDir_).filePath(QStringLiteral("Ethernet_Update")), 7);
        // A configuration that passes the checks (step 2 saved with a poll time).
        writeTestFile(QDir(configurationDir_).filePath(QStringLiteral("ParGen.xml")),
                      "<Par_Gen><NTP_Poll_Time>3600</NTP_Poll_Time></Par_Gen>");
        QVERIFY(QDir().mkpath(inProgramDir("MASTER")));
        writeTestFile(inProgramDir("MASTER/Sim40283.sim"), "firmware");
    }

    // The command's status is the updater's success: 0 only when the updater ended with 0,
    // 1 (and how it ended, on standard error) when it ended with any other status.
    void theUpdatersEndIsTheStatus_data() {
        QTest::addColumn<int>("updaterStatus");
        QTest::addColumn<int>("exitCode");
        QTest::newRow("updater ended with 0") << 0 << 0;
        QTest::newRow("updater ended with 2") << 2 << 1;
        QTest::newRow("updater ended with 7") << 7 << 1;
    }

    void theUpdatersEndIsTheStatus() {
        if (!IcmpEchoClient::canOpen(IcmpEchoClient::SocketKind::Any))
            QSKIP("This system grants no ICMP socket to this user");
        QFETCH(int, updaterStatus);
        QFETCH(int, exitCode);
        writeStandInUpdater(QDir(programDir_).filePath(QStringLiteral("Ethernet_Update")),
                            updaterStatus);
        const Run run = cli_->run({QStringLiteral("update"), configurationDir_,
                                   QStringLiteral("--ip"), QStringLiteral("127.0.0.1")});
        QCOMPARE(run.exitCode, exitCode);
        const QString ended =
            QStringLiteral("The updater ended with exit status %1").arg(updaterStatus);
        QVERIFY2((exitCode == 0 ? run.out : run.err).contains(ended),
                 qPrintable(run.out + run.err));
        QCOMPARE(readTestFile(inProgramDir("updater-runs.txt")), QByteArray("args:0\n"));
    }

    void updaterRunsAfterAnAnswer() {
        if (!IcmpEchoClient::canOpen(IcmpEchoClient::SocketKind::Any))
            QSKIP("This system grants no ICMP socket to this user");
        const Run run =
            cli_->run({QStringLiteral("update"), configurationDir_, QStringLiteral("--ip"),
                       QStringLiteral("127.0.0.1"), QStringLiteral("--option"), QStringLiteral("2"),
                       QStringLiteral("--read-back")});
        QCOMPARE(run.exitCode, 1); // the stand-in updater ends with 7
        QVERIFY2(run.err.contains(QStringLiteral("The updater ended with exit status 7")),
                 qPrintable(run.err));
        QCOMPARE(readTestFile(inProgramDir("updater-runs.txt")), QByteArray("args:0\n"));

        QCOMPARE(
            readTestFile(QDir(configurationDir_).filePath(QStringLiteral("bin/bank1.bin"))).size(),
            2048);
        QVERIFY(QFile::exists(QDir(configurationDir_).filePath(QStringLiteral("bin/bank2.bin"))));

        const QDomDocument script = parseXmlFile(inProgramDir("Ethernet_Update.xml"));
        const QDomElement root = rootNode(script).toElement();
        QCOMPARE(childTextOr(root, QStringLiteral("IP_Address_Dev"), {}),
                 QStringLiteral("127.0.0.1"));
        const QDomNodeList operations = root.elementsByTagName(QStringLiteral("Operation"));
        QCOMPARE(operations.size(), 2); // configuration only
        QCOMPARE(childTextOr(operations.at(0), QStringLiteral("Ope_Read_Back"), {}),
                 QStringLiteral("1"));
        QCOMPARE(childTextOr(operations.at(0), QStringLiteral("Ope_FileName"), {}),
                 QDir::toNativeSeparators(
                     QDir(configurationDir_).filePath(QStringLiteral("bin/bank1.bin"))));

        // The configuration keeps a record of the update: where, what, how the updater ended
        // and the checksums of the images it was given.
        const HandoverRecord record = readHandoverRecord(configurationDir_);
        QCOMPARE(record.updates.size(), 1);
        const UpdateRecord& update = record.updates.first();
        QCOMPARE(update.address, QStringLiteral("127.0.0.1"));
        QCOMPARE(update.option, 2);
        QVERIFY(update.readBack);
        QCOMPARE(update.end, UpdaterEnd::Ended);
        QCOMPARE(update.exitCode, 7);
        QVERIFY(!update.succeeded());
        QVERIFY(qAbs(update.when.secsTo(QDateTime::currentDateTime())) < 120);
        QCOMPARE(update.bank1Sha256,
                 QCryptographicHash::hash(
                     readTestFile(configurationDir_ + QStringLiteral("/bin/bank1.bin")),
                     QCryptographicHash::Sha256));
        QCOMPARE(update.bank2Sha256,
                 QCryptographicHash::hash(
                     readTestFile(configurationDir_ + QStringLiteral("/bin/bank2.bin")),
                     QCryptographicHash::Sha256));
    }

    // A missing updater or firmware is named before anything is compiled or written.
    void missingFilesStopEverything_data() {
        QTest::addColumn<QString>("missing");
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("message");
        QTest::newRow("updater") << "Ethernet_Update"
                                 << "2"
                                 << "the updater program is missing";
        QTest::newRow("firmware") << "MASTER/Sim40283.sim"
                                  << "0"
                                  << "the firmware file is missing";
    }
    void missingFilesStopEverything() {
        QFETCH(QString, missing);
        QFETCH(QString, option);
        QFETCH(QString, message);
        QVERIFY(QFile::remove(QDir(programDir_).filePath(missing)));
        const Run run =
            cli_->run({QStringLiteral("update"), configurationDir_, QStringLiteral("--ip"),
                       QStringLiteral("127.0.0.1"), QStringLiteral("--option"), option},
                      QStringLiteral("noreply"));
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
        QVERIFY2(run.err.contains(QDir::toNativeSeparators(QDir(programDir_).filePath(missing))),
                 qPrintable(run.err));
        QVERIFY(!QFile::exists(inProgramDir("Ethernet_Update.xml")));
        QVERIFY(!QFile::exists(QDir(configurationDir_).filePath(QStringLiteral("bin/bank1.bin"))));
    }

    // The script and the updater live in the data folder: the one --data-dir names (made when
    // missing), else the user's data folder when nothing beside the tool makes it portable.
    void theUpdaterIsLookedForInTheDataFolder_data() {
        QTest::addColumn<QStringList>("global"); // before the command; "@" is the data folder
        QTest::addColumn<bool>("portableTool");  // the tool's folder holds data of its own
        QTest::newRow("--data-dir DIR") << QStringList{"--data-dir", "@"} << true;
        QTest::newRow("--data-dir=DIR") << QStringList{"--data-dir=@"} << true;
        QTest::newRow("installed") << QStringList{} << false;
    }
    void theUpdaterIsLookedForInTheDataFolder() {
        QFETCH(QStringList, global);
        QFETCH(bool, portableTool);
        QTemporaryDir root;
        const QString data = root.filePath("home/qs40283"); // XDG_DATA_HOME/qs40283
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_DATA_HOME"), root.filePath("home"));
        std::unique_ptr<CliCopy> installed;
        if (!portableTool) {
            QVERIFY(QDir().mkpath(root.filePath("bin")));
            installed = std::make_unique<CliCopy>(root.filePath("bin"));
        }
        QStringList args;
        for (const QString& a : global)
            args << QString(a).replace(QLatin1Char('@'), data);
        args << QStringList{"update", configurationDir_, "--ip", "127.0.0.1", "--option", "2"};
        const Run run = (installed ? *installed : *cli_).run(args, "noreply", env);
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains(QDir::toNativeSeparators(data + "/Ethernet_Update")) &&
                     run.err.contains("the updater program is missing"),
                 qPrintable(run.err));
        for (const char* folder : {"MASTER", "PROJECTS", "LANGUAGE"})
            QVERIFY2(QFileInfo(QDir(data).filePath(folder)).isDir(), folder);
        QVERIFY(!QFile::exists(inProgramDir("Ethernet_Update.xml")));
    }

    void aDataFolderThatCannotBeWrittenIsNamed() {
        QTemporaryDir root;
        const QString locked = root.filePath("locked");
        QVERIFY(QDir().mkpath(locked));
        const ReadOnlyDirectory readOnly(locked);
        if (!readOnly.effective()) QSKIP("this file system lets the folder be written anyway");
        const Run run = cli_->run({"--data-dir", locked, "update", configurationDir_, "--ip",
                                   "127.0.0.1", "--option", "2"},
                                  "noreply");
        QCOMPARE(run.exitCode, 1);
        const QString said =
            QString("qs40283-cli: The folder \"%1\" cannot be written (").arg(locked);
        QVERIFY2(run.err.startsWith(said), qPrintable(run.err));
        QVERIFY2(run.err.count(said) == 1, qPrintable(run.err)); // once, not per use
    }

    void aDataFolderOptionWithoutAFolderIsWrongUsage() {
        for (const QStringList& args : {QStringList{"--data-dir"}, QStringList{"--data-dir="}}) {
            const Run run = cli_->run(args);
            QCOMPARE(run.exitCode, 2);
            QVERIFY2(run.err.contains("--data-dir needs a folder"), qPrintable(run.err));
        }
    }

    // A configuration that fails its checks is neither compiled nor sent: a publish rule at
    // position 4 with only 4 input bytes (positions 0 to 3).
    void failedChecksStopTheUpdate() {
        writeTestFile(QDir(configurationDir_).filePath(QStringLiteral("ParGen.xml")),
                      "<ParGen><NTP_Poll_Time>3600</NTP_Poll_Time>"
                      "<PROFINET_NB_IN>4</PROFINET_NB_IN></ParGen>");
        writeTestFile(QDir(configurationDir_).filePath(QStringLiteral("MQTT_Set_Topic.xml")),
                      "<MQTT_Set_Topic><MQTT_Publish><row Topic=\"t\" Retained=\"N\" QoS=\"0\" "
                      "DataType=\"Int\" Dimension=\"1\" Position=\"4\" Template=\"\" "
                      "Mnemonic=\"\"/></MQTT_Publish><MQTT_Subscribe/></MQTT_Set_Topic>");
        const Run run = cli_->run({QStringLiteral("update"), configurationDir_,
                                   QStringLiteral("--ip"), QStringLiteral("127.0.0.1")},
                                  QStringLiteral("noreply"));
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains(QStringLiteral(
                     "Error row 1!! [MQTT Publish] Position must be beetween 0 and 3")),
                 qPrintable(run.err));
        QVERIFY2(run.err.contains(QStringLiteral("step 3, MQTT Set Topic")), qPrintable(run.err));
        QCOMPARE(run.out, QString());
        QVERIFY(!QFile::exists(inProgramDir("Ethernet_Update.xml")));
        QVERIFY(!QFile::exists(QDir(configurationDir_).filePath(QStringLiteral("bin/bank1.bin"))));
        QVERIFY(!QFile::exists(inProgramDir("updater-runs.txt")));
    }

    // An address no device can have is refused before anything is compiled or sent, a valid
    // one without a route and one that does not answer are said as what they are; the updater
    // never runs. "unshare" runs the tool in a network namespace of its own (only a loopback
    // that is down), so the request for 10.20.30.40 has no route and leaves nothing.
    void addressesAreSaidAsWhatTheyAre_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("how"); // "", "noreply" (the echo hook) or "unshare"
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<bool>("compiled");
        QTest::addColumn<QString>("message");
        const QString check = QStringLiteral("qs40283-cli: Error!!! Check the Ip Address: ");
        const auto notAllowed = [&](const char* address, const char* kind) {
            return check + QStringLiteral("%1 is not allowed as a device's address (%2); no echo "
                                          "request was sent\n")
                               .arg(QLatin1String(address), QLatin1String(kind));
        };
        const char* unspecified = "an unspecified address, 0.0.0.0/8";
        QTest::newRow("0.0.0.0") << "0.0.0.0"
                                 << "" << 1 << false << notAllowed("0.0.0.0", unspecified);
        QTest::newRow("0.7.7.7") << "0.7.7.7"
                                 << "" << 1 << false << notAllowed("0.7.7.7", unspecified);
        QTest::newRow("multicast")
            << "224.0.0.1"
            << "" << 1 << false << notAllowed("224.0.0.1", "a multicast address, 224.0.0.0/4");
        QTest::newRow("reserved") << "240.1.2.3"
                                  << "" << 1 << false
                                  << notAllowed("240.1.2.3", "a reserved address, 240.0.0.0/4");
        QTest::newRow("broadcast")
            << "255.255.255.255"
            << "" << 1 << false << notAllowed("255.255.255.255", "the broadcast address");
        QTest::newRow("not an address")
            << "192.168.0"
            << "" << 1 << false
            << check + "\"192.168.0\" is not a dotted IPv4 address (four numbers from 0 to 255)\n";
        QTest::newRow("no route") << "10.20.30.40"
                                  << "unshare" << 1 << true
                                  << check + "there is no route to 10.20.30.40 from this "
                                             "computer; no echo request was sent (check the "
                                             "address and this computer's network connection)\n";
        QTest::newRow("no answer")
            << "127.0.0.1"
            << "noreply" << 3 << true
            << "qs40283-cli: Device Not Found! 127.0.0.1 did not answer the echo requests\n";
    }
    void addressesAreSaidAsWhatTheyAre() {
        QFETCH(QString, address);
        QFETCH(QString, how);
        QFETCH(int, exitCode);
        QFETCH(bool, compiled);
        QFETCH(QString, message);
        const QStringList args{QStringLiteral("update"), configurationDir_, QStringLiteral("--ip"),
                               address};
        Run run;
        if (how == QLatin1String("unshare")) {
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.remove(QStringLiteral("QS40283_TEST_ECHO"));
            run = runCli(QStringList{QStringLiteral("-n"), cli_->path()} + args,
                         QStringLiteral("unshare"), env);
            if (run.err.startsWith(QLatin1String("unshare:")))
                QSKIP(qPrintable("no network namespace of its own here: " + run.err));
        } else {
            run = cli_->run(args, how);
        }
        QCOMPARE(run.exitCode, exitCode);
        // A compiled configuration first says what compile warns of (here: no broker).
        QStringList lines = run.err.split(u'\n');
        lines.removeIf([](const QString& line) {
            return line.startsWith(QLatin1String("qs40283-cli: Warning: "));
        });
        QCOMPARE(lines.join(u'\n'), message);
        QCOMPARE(QFile::exists(QDir(configurationDir_).filePath(QStringLiteral("bin/bank1.bin"))),
                 compiled);
        QVERIFY(!QFile::exists(inProgramDir("Ethernet_Update.xml")));
        QVERIFY(!QFile::exists(inProgramDir("updater-runs.txt")));
    }

    // Every way of stopping before the script: nothing is written and no updater runs.
    void stopsBeforeTheScript_data() {
        QTest::addColumn<QStringList>("args"); // "DIR" stands for the configuration folder
        QTest::addColumn<QString>("echoHook");
        QTest::addColumn<QByteArray>("parGen"); // written into the configuration when not empty
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");

        QTest::newRow("device does not answer")
            << QStringList{"update", "DIR", "--ip", "192.168.0.10"} << "noreply" << QByteArray()
            << 3 << "Device Not Found! 192.168.0.10 did not answer";
        QTest::newRow("not an address: no request sent")
            << QStringList{"update", "DIR", "--ip", "192.168.0"} << "" << QByteArray() << 1
            << "Error!!! Check the Ip Address";
        QTest::newRow("broken project file")
            << QStringList{"update", "DIR", "--ip", "127.0.0.1"} << "noreply"
            << QByteArray("<ParGen><Host_Name>x</ParGen>") << 1 << "ParGen.xml";
        QTest::newRow("no such folder")
            << QStringList{"update", "DIR/missing", "--ip", "127.0.0.1"} << "noreply"
            << QByteArray() << 1 << "is not a configuration folder";
        QTest::newRow("no arguments")
            << QStringList{"update"} << "" << QByteArray() << 2 << "update takes one folder";
        QTest::newRow("no address")
            << QStringList{"update", "DIR"} << "" << QByteArray() << 2 << "--ip ADDRESS";
        QTest::newRow("address without value") << QStringList{"update", "DIR", "--ip"} << ""
                                               << QByteArray() << 2 << "--ip needs a value";
        QTest::newRow("option out of range")
            << QStringList{"update", "DIR", "--ip", "127.0.0.1", "--option", "3"} << ""
            << QByteArray() << 2 << "--option takes 0, 1 or 2";
        QTest::newRow("unknown switch")
            << QStringList{"update", "DIR", "--ip", "127.0.0.1", "--force"} << "" << QByteArray()
            << 2 << "unknown option \"--force\"";
        QTest::newRow("two folders") << QStringList{"update", "DIR", "DIR", "--ip", "127.0.0.1"}
                                     << "" << QByteArray() << 2 << "update takes one folder";
    }
    void stopsBeforeTheScript() {
        QFETCH(QStringList, args);
        QFETCH(QString, echoHook);
        QFETCH(QByteArray, parGen);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        if (!parGen.isEmpty())
            writeTestFile(QDir(configurationDir_).filePath(QStringLiteral("ParGen.xml")), parGen);
        for (QString& arg : args)
            arg.replace(QStringLiteral("DIR"), configurationDir_);

        const Run run = cli_->run(args, echoHook);
        QCOMPARE(run.exitCode, exitCode);
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
        QVERIFY(!QFile::exists(inProgramDir("Ethernet_Update.xml")));
        QVERIFY(!QFile::exists(inProgramDir("updater-runs.txt")));
    }
};

QTEST_GUILESS_MAIN(TestCliUpdate)
#include "test_cli_update.moc"
