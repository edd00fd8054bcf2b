// The command-line commands "compile" and "gsd".

#include "support/cli_run.h"
#include "support/test_support.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTest>

namespace {

using Run = CliRun;

struct Project {
    QTemporaryDir tmp;
    QString dir = tmp.filePath(QStringLiteral("Plant"));
    Project() { QDir().mkpath(dir + QStringLiteral("/bin")); }
    QString file(const QString& name) const { return QDir(dir).filePath(name); }
};

} // namespace

class TestCliDevice : public QObject {
    Q_OBJECT
private slots:
    void compileWritesBothImages() {
        Project p;
        const Run run = runCli({QStringLiteral("compile"), p.dir});
        QCOMPARE(run.exitCode, 0);
        const QString bank1 = QDir::toNativeSeparators(p.file(QStringLiteral("bin/bank1.bin")));
        const QString bank2 = QDir::toNativeSeparators(p.file(QStringLiteral("bin/bank2.bin")));
        QCOMPARE(run.out, QStringLiteral("%1: 2048 bytes\n%2: 221 bytes\n").arg(bank1, bank2));
        QCOMPARE(readTestFile(p.file(QStringLiteral("bin/bank1.bin"))).mid(0x7FC).toHex(),
                 QByteArray("8a0d0000"));
        QCOMPARE(QFileInfo(p.file(QStringLiteral("bin/bank2.bin"))).size(), 221);
    }

    void compileErrorWritesNothing() {
        Project p;
        writeTestFile(p.file(QStringLiteral("bin/bank1.bin")), "earlier");
        writeTestFile(p.file(QStringLiteral("MQTT_Set_Topic.xml")),
                      "<MQTT_Set_Topic><MQTT_Publish><row Topic=\"t\" Retained=\"N\" QoS=\"\" "
                      "Mnemonic=\"\"/></MQTT_Publish><MQTT_Subscribe/></MQTT_Set_Topic>");
        const Run run = runCli({QStringLiteral("compile"), p.dir});
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains(QStringLiteral("MQTT_Set_Topic.xml")), qPrintable(run.err));
        QVERIFY2(run.err.contains(QStringLiteral("QoS")), qPrintable(run.err));
        QCOMPARE(run.out, QString());
        QCOMPARE(readTestFile(p.file(QStringLiteral("bin/bank1.bin"))), QByteArray("earlier"));
        QVERIFY(!QFileInfo::exists(p.file(QStringLiteral("bin/bank2.bin"))));
    }

    void compileOfAMissingFolder() {
        QTemporaryDir tmp;
        const Run run = runCli({QStringLiteral("compile"), tmp.filePath(QStringLiteral("none"))});
        QCOMPARE(run.exitCode, 1);
        QVERIFY(!QFileInfo::exists(tmp.filePath(QStringLiteral("none"))));
        QCOMPARE(runCli({QStringLiteral("compile")}).exitCode, 2);
    }

    void gsdWritesTheFile() {
        Project p;
        writeTestFile(p.file(QStringLiteral("ParGen.xml")),
                      "<Par_Gen><PROFINET_NB_IN>100</PROFINET_NB_IN><PROFINET_NB_OUT>244"
                      "</PROFINET_NB_OUT></Par_Gen>");
        const Run run = runCli({QStringLiteral("gsd"), p.dir, p.file(QStringLiteral("Plant"))});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(readTestFile(p.file(QStringLiteral("Plant.gsd"))),
                 readTestFile(QStringLiteral(QS_TEST_DATA "/gsd/in244_out100.gsd")));
    }

    void gsdReplacesOnlyWithForce() {
        Project p;
        writeTestFile(p.file(QStringLiteral("ParGen.xml")), "<Par_Gen/>");
        writeTestFile(p.file(QStringLiteral("Plant.gsd")), "old");
        const Run refused = runCli({QStringLiteral("gsd"), p.dir, p.file(QStringLiteral("Plant"))});
        QCOMPARE(refused.exitCode, 1);
        QVERIFY2(refused.err.contains(QStringLiteral("--force")), qPrintable(refused.err));
        QCOMPARE(readTestFile(p.file(QStringLiteral("Plant.gsd"))), QByteArray("old"));

        const Run forced = runCli({QStringLiteral("gsd"), p.dir,
                                   p.file(QStringLiteral("Plant.gsd")), QStringLiteral("--force")});
        QCOMPARE(forced.exitCode, 0);
        QVERIFY(readTestFile(p.file(QStringLiteral("Plant.gsd"))).contains("Max_Module=0\r\n"));
    }

    void gsdWithoutParGen() {
        Project p;
        const Run run = runCli({QStringLiteral("gsd"), p.dir, p.file(QStringLiteral("Plant"))});
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains(QStringLiteral("Error! Please set the Set Communication "
                                                 "Parameter before to create the GSD file")),
                 qPrintable(run.err));
        QVERIFY(!QFileInfo::exists(p.file(QStringLiteral("Plant.gsd"))));
    }
};

QTEST_GUILESS_MAIN(TestCliDevice)
#include "test_cli_device.moc"
