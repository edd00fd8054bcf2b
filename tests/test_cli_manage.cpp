// The command-line tool's commands that handle whole configurations.
#include "support/cli_run.h"
#include "support/test_support.h"
#include "texts/text_table.h"

#include <QDir>
#include <QTest>

// Tests duplicate, rename, export and import on a PROJECTS folder that is rebuilt before every
// test function. The folder holds one configuration, Plant A, which has a parameter file, a
// certificate and a compiled image.
class TestCliManage : public QObject {
    Q_OBJECT

    QTemporaryDir tmp_;
    // Path of the PROJECTS folder inside tmp_. tmp_ lives for the whole test object, so the folder
    // is shared between test functions.
    QString configurations_;
    // Holds the tool's message texts, so the refusal rows can compare against the same wording the
    // tool prints.
    TextTable texts_;

private slots:
    // Loaded once, before refusals_data calls text().
    void initTestCase() { texts_.loadDefaults(); }
    void init() {
        configurations_ = tmp_.filePath("PROJECTS");
        // Removes whatever earlier tests left behind, such as Plant C or From Zip, so each test
        // starts with only Plant A.
        QDir(configurations_).removeRecursively();
        writeTestFile(configurations_ + "/Plant A/ParGen.xml", "<Par_Gen/>");
        writeTestFile(configurations_ + "/Plant A/Certificates/ca.crt", "ca");
        writeTestFile(configurations_ + "/Plant A/bin/bank1.bin", "image");
    }

    void duplicateAndRename() {
        CliRun r =
            runCli({"duplicate", configurations_ + "/Plant A", configurations_ + "/Plant B/"});
        QCOMPARE(r.err, QString());
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(readTestFile(configurations_ + "/Plant B/Certificates/ca.crt"), QByteArray("ca"));
        // The certificate is copied but the compiled image is not: a duplicate starts without
        // bin/bank1.bin.
        QVERIFY(!QFile::exists(configurations_ + "/Plant B/bin/bank1.bin"));

        r = runCli({"rename", configurations_ + "/Plant B", "Plant C"});
        QCOMPARE(r.exitCode, 0);
        // rename prints the new path, in native separators, on stdout.
        QCOMPARE(r.out.trimmed(), QDir::toNativeSeparators(configurations_ + "/Plant C"));
        QCOMPARE(QDir(configurations_).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name),
                 (QStringList{"Plant A", "Plant C"}));
    }

    void exportAndImport() {
        const QString zip = tmp_.filePath("plant.zip");
        CliRun r = runCli({"export", configurations_ + "/Plant A", zip});
        QCOMPARE(r.err, QString());
        QCOMPARE(r.exitCode, 0);
        r = runCli({"import", zip, configurations_ + "/From Zip"});
        QCOMPARE(r.err, QString());
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(readTestFile(configurations_ + "/From Zip/ParGen.xml"), QByteArray("<Par_Gen/>"));
        QCOMPARE(readTestFile(configurations_ + "/From Zip/Certificates/ca.crt"), QByteArray("ca"));

        // A damaged archive: refused with a message, nothing is created.
        writeTestFile(zip, readTestFile(zip).chopped(10));
        r = runCli({"import", zip, configurations_ + "/Damaged"});
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains("not a complete configuration archive"), qPrintable(r.err));
        QVERIFY(!QFileInfo::exists(configurations_ + "/Damaged"));
    }

    // The refusals read as New Configuration's.
    void refusals_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        const QString a = tmp_.filePath("PROJECTS/Plant A");
        QTest::newRow("duplicate onto itself")
            << QStringList{"duplicate", a, a} << 1 << texts_.text(106);
        QTest::newRow("rename to a path")
            << QStringList{"rename", a, "../x"} << 1 << texts_.text(105);
        QTest::newRow("rename to nothing") << QStringList{"rename", a, ""} << 1 << texts_.text(107);
        // Message 1150 carries the missing source path, in native separators, as its %1 argument.
        QTest::newRow("rename missing") << QStringList{"rename", a + "x", "y"} << 1
                                        << texts_.text(1150).arg(QDir::toNativeSeparators(a + "x"));
        // The source is not an archive, but the target already exists, and the expected message is
        // the same one that duplicate onto itself produces.
        QTest::newRow("import onto an existing one")
            << QStringList{"import", a + "/ParGen.xml", a} << 1 << texts_.text(106);
        // A single argument is a usage error, exit 2; only the word "usage" is checked.
        QTest::newRow("one argument") << QStringList{"duplicate", a} << 2 << QString("usage");
    }
    void refusals() {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        const CliRun r = runCli(args);
        QCOMPARE(r.exitCode, exitCode);
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
        // Every refusal must leave PROJECTS exactly as it was: Plant A alone, with nothing created
        // or renamed.
        QCOMPARE(QDir(configurations_).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
                 QStringList{"Plant A"});
    }
};

QTEST_GUILESS_MAIN(TestCliManage)
#include "test_cli_manage.moc"
