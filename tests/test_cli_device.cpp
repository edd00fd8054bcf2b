// The command-line commands "compile" and "gsd".

#include "support/cli_run.h"
#include "support/test_support.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTest>

namespace {

using Run = CliRun;

// Builds a fresh configuration folder for one test: a temporary directory holding "Plant" with an
// empty "bin" subfolder. The whole tree is removed when the object goes out of scope.
struct Project {
    // Declared before dir on purpose: members are initialized in declaration order, so tmp already
    // exists when dir's initializer calls tmp.filePath.
    QTemporaryDir tmp;
    QString dir = tmp.filePath(QStringLiteral("Plant"));
    // mkpath creates both "Plant" and "Plant/bin", so tests can write bin/bank1.bin directly
    // without creating folders first.
    Project() { QDir().mkpath(dir + QStringLiteral("/bin")); }
    QString file(const QString& name) const { return QDir(dir).filePath(name); }
};

} // namespace

// Runs the command-line tool as a separate process for each case and checks three things: its exit
// status, its exact stdout and stderr text, and the files left on disk. Across these cases, 0 is
// success, 1 is a refused or failed run, and 2 is a usage error.
class TestCliDevice : public QObject {
    Q_OBJECT
private slots:
    // A configuration never saved in step 2 fails the parameter checks (no NTP poll time), so
    // its images, checked here byte for byte, come only with --force.
    void compileWritesBothImages() {
        Project p;
        const Run run = runCli({QStringLiteral("compile"), p.dir, QStringLiteral("--force")});
        QCOMPARE(run.exitCode, 0);
        const QString bank1 = QDir::toNativeSeparators(p.file(QStringLiteral("bin/bank1.bin")));
        const QString bank2 = QDir::toNativeSeparators(p.file(QStringLiteral("bin/bank2.bin")));
        // One stdout line is printed per image, with the path in native separators. The 2048-byte
        // size of bank1 is also checked after a forced compile in compileRunsTheChecksFirst.
        QCOMPARE(run.out, QStringLiteral("%1: 2048 bytes\n%2: 221 bytes\n").arg(bank1, bank2));
        // 0x7FC is 2044, so mid returns the last four bytes of the 2048-byte image.
        QCOMPARE(readTestFile(p.file(QStringLiteral("bin/bank1.bin"))).mid(0x7FC).toHex(),
                 QByteArray("8a0d0000"));
        QCOMPARE(QFileInfo(p.file(QStringLiteral("bin/bank2.bin"))).size(), 221);
    }

    // Both files are pre-seeded: bank1.bin holds "earlier", and the rule row has an empty QoS. A
    // failing compile must leave the old image untouched and create no bank2.bin.
    void compileErrorWritesNothing() {
        Project p;
        writeTestFile(p.file(QStringLiteral("bin/bank1.bin")), "earlier");
        writeTestFile(p.file(QStringLiteral("MQTT_Set_Topic.xml")),
                      "<MQTT_Set_Topic><MQTT_Publish><row Topic=\"t\" Retained=\"N\" QoS=\"\" "
                      "Mnemonic=\"\"/></MQTT_Publish><MQTT_Subscribe/></MQTT_Set_Topic>");
        // Forced past the checks, so that the compile run itself fails.
        const Run run = runCli({QStringLiteral("compile"), p.dir, QStringLiteral("--force")});
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains(QStringLiteral("MQTT_Set_Topic.xml")), qPrintable(run.err));
        QVERIFY2(run.err.contains(QStringLiteral("QoS")), qPrintable(run.err));
        QCOMPARE(run.out, QString());
        // Proves the run failed before any output file was opened, not just that it returned 1.
        QCOMPARE(readTestFile(p.file(QStringLiteral("bin/bank1.bin"))), QByteArray("earlier"));
        QVERIFY(!QFileInfo::exists(p.file(QStringLiteral("bin/bank2.bin"))));
    }

    // Step 2 lowered the input bytes to 4 after step 3 placed a rule at position 4: compile
    // refuses, naming the check and the step that corrects it, and writes nothing; --force
    // compiles anyway and still names the failed check.
    void compileRunsTheChecksFirst() {
        // Position 4 is rejected because PROFINET_NB_IN is 4, so the valid positions are 0 to 3.
        // The test runs three times: without --force, with --force, and again after ParGen.xml is
        // changed.
        Project p;
        writeTestFile(p.file(QStringLiteral("bin/bank1.bin")), "earlier");
        writeTestFile(p.file(QStringLiteral("ParGen.xml")),
                      "<ParGen><NTP_Poll_Time>3600</NTP_Poll_Time>"
                      "<MQTT_Server_URL>broker.plant</MQTT_Server_URL>"
                      "<MQTT_Client_ID>line7</MQTT_Client_ID><MQTT_Keep_Alive>60</MQTT_Keep_Alive>"
                      "<PROFINET_NB_IN>4</PROFINET_NB_IN></ParGen>");
        writeTestFile(p.file(QStringLiteral("MQTT_Set_Topic.xml")),
                      "<MQTT_Set_Topic><MQTT_Publish><row Topic=\"t\" Retained=\"N\" QoS=\"0\" "
                      "DataType=\"Int\" Dimension=\"1\" Position=\"4\" Template=\"\" "
                      "Mnemonic=\"\"/></MQTT_Publish><MQTT_Subscribe/></MQTT_Set_Topic>");
        const QString failure =
            QStringLiteral("qs40283-cli: Error row 1!! [MQTT Publish] Position must be beetween 0 "
                           "and 3\n");
        // The refusal must match stderr exactly: first the check failure, then a line naming the
        // step that corrects it.
        const Run refused = runCli({QStringLiteral("compile"), p.dir});
        QCOMPARE(refused.exitCode, 1);
        QCOMPARE(refused.out, QString());
        QCOMPARE(refused.err, failure + QStringLiteral("qs40283-cli: nothing was written; correct "
                                                       "this in step 3, MQTT Set Topic (or "
                                                       "compile with --force)\n"));
        QCOMPARE(readTestFile(p.file(QStringLiteral("bin/bank1.bin"))), QByteArray("earlier"));
        QVERIFY(!QFileInfo::exists(p.file(QStringLiteral("bin/bank2.bin"))));

        // --force here comes before the folder, while the earlier compile tests pass it after; the
        // options are accepted in either position.
        const Run forced = runCli({QStringLiteral("compile"), QStringLiteral("--force"), p.dir});
        QCOMPARE(forced.exitCode, 0);
        QCOMPARE(forced.err, failure + QStringLiteral("qs40283-cli: compiled anyway (--force); "
                                                      "correct this in step 3, MQTT Set Topic\n"));
        QVERIFY(QFileInfo::exists(p.file(QStringLiteral("bin/bank2.bin"))));
        QCOMPARE(QFileInfo(p.file(QStringLiteral("bin/bank1.bin"))).size(), 2048);

        // A parameter that fails names step 2.
        writeTestFile(p.file(QStringLiteral("ParGen.xml")),
                      "<ParGen><NTP_Poll_Time>3600</NTP_Poll_Time>"
                      "<PROFINET_NB_IN>300</PROFINET_NB_IN></ParGen>");
        // With NB_IN at 300, the failing check is a parameter check, so the message points to step
        // 2 instead of step 3.
        const Run params = runCli({QStringLiteral("compile"), p.dir});
        QCOMPARE(params.exitCode, 1);
        QVERIFY2(params.err.contains(QStringLiteral("step 2, Set Communication")),
                 qPrintable(params.err));
        // An unknown option is a usage error, exit 2, and not a check failure.
        QCOMPARE(runCli({QStringLiteral("compile"), p.dir, QStringLiteral("--fast")}).exitCode, 2);
    }

    void compileOfAMissingFolder() {
        QTemporaryDir tmp;
        // The folder must not exist afterwards: compile never creates a missing configuration
        // folder.
        const Run run = runCli({QStringLiteral("compile"), tmp.filePath(QStringLiteral("none"))});
        QCOMPARE(run.exitCode, 1);
        QVERIFY(!QFileInfo::exists(tmp.filePath(QStringLiteral("none"))));
        // With no folder argument at all, the result is a usage error, exit 2.
        QCOMPARE(runCli({QStringLiteral("compile")}).exitCode, 2);
    }

    void gsdWritesTheFile() {
        Project p;
        writeTestFile(p.file(QStringLiteral("ParGen.xml")),
                      "<Par_Gen><PROFINET_NB_IN>100</PROFINET_NB_IN><PROFINET_NB_OUT>244"
                      "</PROFINET_NB_OUT></Par_Gen>");
        // The output is given without an extension and the file is written as Plant.gsd. Its bytes
        // must equal the reference file exactly.
        const Run run = runCli({QStringLiteral("gsd"), p.dir, p.file(QStringLiteral("Plant"))});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(readTestFile(p.file(QStringLiteral("Plant.gsd"))),
                 readTestFile(QStringLiteral(QS_TEST_DATA "/gsd/in244_out100.gsd")));
    }

    void gsdReplacesOnlyWithForce() {
        Project p;
        writeTestFile(p.file(QStringLiteral("ParGen.xml")), "<Par_Gen/>");
        writeTestFile(p.file(QStringLiteral("Plant.gsd")), "old");
        // An existing Plant.gsd makes the run refuse with exit 1; the message mentions --force and
        // the old content is kept.
        const Run refused = runCli({QStringLiteral("gsd"), p.dir, p.file(QStringLiteral("Plant"))});
        QCOMPARE(refused.exitCode, 1);
        QVERIFY2(refused.err.contains(QStringLiteral("--force")), qPrintable(refused.err));
        QCOMPARE(readTestFile(p.file(QStringLiteral("Plant.gsd"))), QByteArray("old"));

        // This time the target already has the .gsd extension. With --force, the existing file is
        // replaced.
        const Run forced = runCli({QStringLiteral("gsd"), p.dir,
                                   p.file(QStringLiteral("Plant.gsd")), QStringLiteral("--force")});
        QCOMPARE(forced.exitCode, 0);
        // Without the two counts, 244 bytes each way, as in the device image: four modules each.
        QVERIFY(readTestFile(p.file(QStringLiteral("Plant.gsd"))).contains("Max_Module=8\r\n"));
    }

    void gsdWithoutParGen() {
        Project p;
        // Without ParGen.xml, gsd refuses with the Set Communication message and writes no file.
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
