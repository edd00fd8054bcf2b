// The hand-over report, read back from the PDF with pdftotext (poppler-utils).
#include "images/image_compiler.h"
#include "report/handover_report.h"
#include "support/cli_run.h"
#include "support/test_support.h"
#include "texts/text_table.h"

#include <QCryptographicHash>
#include <QDir>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

namespace {

QString pdfText(const QString& pdf) {
    QProcess p;
    p.start("pdftotext", {"-layout", pdf, "-"});
    if (!p.waitForFinished(30000) || p.exitCode() != 0) return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

const QByteArray ParGen =
    "<Par_Gen><Select_Device>0</Select_Device>"
    "<MQTT_Server_URL>broker.report.test</MQTT_Server_URL>"
    "<MQTT_Password>hunter2-secret</MQTT_Password>"
    "<PROFINET_NB_IN>100</PROFINET_NB_IN><PROFINET_NB_OUT>20</PROFINET_NB_OUT>"
    "</Par_Gen>";
const QByteArray Topics =
    "<MQTT_Set_Topic><MQTT_Publish><row Topic=\"plant/report/topic\" Retained=\"N\" QoS=\"1\" "
    "Mnemonic=\"m\" DataType=\"Int\" Dimension=\"2\" Position=\"0\" Template=\"$VALUE$\"/>"
    "</MQTT_Publish><MQTT_Subscribe><row Topic=\"cmd/report\" Retained=\"N\" QoS=\"0\" "
    "Mnemonic=\"\" DataType=\"Int\" Dimension=\"2\" Position=\"2\"/></MQTT_Subscribe>"
    "</MQTT_Set_Topic>";

} // namespace

class TestHandoverReport : public QObject {
    Q_OBJECT

    QTemporaryDir tmp_;
    QString dir_;
    TextTable texts_;

private slots:
    void initTestCase() {
        if (QStandardPaths::findExecutable("pdftotext").isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed");
        texts_.loadDefaults();
        dir_ = tmp_.filePath("Plant Report");
        writeTestFile(dir_ + "/ParGen.xml", ParGen);
        writeTestFile(dir_ + "/MQTT_Set_Topic.xml", Topics);
        writeTestFile(dir_ + "/Certificates/client.key", "not a certificate");
        QDir().mkpath(dir_ + "/bin");
        if (!QStandardPaths::findExecutable("openssl").isEmpty())
            QProcess::execute("openssl",
                              {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout",
                               tmp_.filePath("ca.key"), "-out", dir_ + "/Certificates/ca.crt",
                               "-subj", "/CN=Report Test CA", "-days", "30"});
    }

    void reportHoldsWhatTheInstallerLeaves() {
        ImageCompiler compiler;
        compiler.CompileImages(dir_);
        compiler.WriteImageFiles();
        const QString bank1Sha = QCryptographicHash::hash(readTestFile(dir_ + "/bin/bank1.bin"),
                                                          QCryptographicHash::Sha256)
                                     .toHex();
        const QString pdf = tmp_.filePath("report.pdf");
        writeHandoverReport(dir_, pdf, texts_, QDateTime({2026, 12, 12}, {9, 30}));
        QVERIFY(readTestFile(pdf).startsWith("%PDF-"));

        const QString text = pdfText(pdf);
        for (const QString& expected :
             {QString("Hand-over report"), QString("Plant Report"), QString("2026-12-12 09:30"),
              QString("QS40283 1.001"), QString("broker.report.test"),
              QString("plant/report/topic"), QString("cmd/report"), bank1Sha, QString("client.key"),
              QString("not a readable certificate"), QString("Byte Map"),
              QString("Publish rule 1: 0-1"), QString("Subscribe rule 1: 2-3")})
            QVERIFY2(text.contains(expected), qPrintable(expected));
        QVERIFY(!text.contains("hunter2"));
        if (QFile::exists(dir_ + "/Certificates/ca.crt")) QVERIFY(text.contains("Report Test CA"));

        // A page for a person to look at.
        QDir().mkpath("/tmp/shots");
        QProcess::execute("pdftoppm", {"-png", "-r", "60", "-f", "1", "-l", "1", pdf,
                                       "/tmp/shots/handover_report"});
    }

    void imagesThatAreNotCurrentGetNoChecksum() {
        writeTestFile(dir_ + "/bin/bank1.bin", QByteArray(2048, '\0'));
        const QString pdf = tmp_.filePath("stale.pdf");
        writeHandoverReport(dir_, pdf, texts_);
        const QString text = pdfText(pdf).simplified();
        QVERIFY2(text.contains("The images are missing or do not match"), qPrintable(text));
        QVERIFY(!text.contains("bank1.bin"));
    }

    void commandLine() {
        const QString pdf = tmp_.filePath("cli.pdf");
        CliRun r = runCli({"report", dir_, pdf});
        QVERIFY2(!r.err.contains("qs40283-cli"), qPrintable(r.err)); // Qt may note XDG_RUNTIME_DIR
        QCOMPARE(r.exitCode, 0);
        QVERIFY(pdfText(pdf).contains("plant/report/topic"));
        r = runCli({"report", tmp_.filePath("missing"), pdf});
        QCOMPARE(r.exitCode, 1);
    }
};

QTEST_MAIN(TestHandoverReport)
#include "test_handover_report.moc"
