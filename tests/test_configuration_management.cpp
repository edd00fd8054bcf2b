// Duplicate, rename and delete of whole configurations under PROJECTS.
#include "common/app_error.h"
#include "manage/configuration_management.h"
#include "support/read_only_directory.h"
#include "support/test_support.h"
#include "texts/text_table.h"
#include "workspace/configurations.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLockFile>
#include <QTest>

namespace {

// A small configuration: both project files, a certificate folder and compiled images.
void makeConfiguration(const QString& dir) {
    writeTestFile(dir + "/ParGen.xml", "<ParGen>\xC3\xA4</ParGen>\n");
    writeTestFile(dir + "/MQTT_Set_Topic.xml", "<Topics/>\r\n");
    writeTestFile(dir + "/Certificates/ca.crt", QByteArray("-----BEGIN\0CERT", 15));
    writeTestFile(dir + "/Certificates/client.key", "key");
    writeTestFile(dir + "/bin/bank1.bin", QByteArray(1024, '\x5a'));
    writeTestFile(dir + "/bin/bank2.bin", "b2");
}

// Relative path -> bytes of every file below dir.
QMap<QString, QByteArray> contents(const QString& dir) {
    QMap<QString, QByteArray> files;
    QDirIterator it(dir, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files.insert(QDir(dir).relativeFilePath(path), readTestFile(path));
    }
    return files;
}

QStringList entries(const QString& dir) {
    return QDir(dir).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

class TestConfigurationManagement : public QObject {
    Q_OBJECT

    TextTable texts_;
    QTemporaryDir root_;
    QString projects_;

private slots:
    void initTestCase() { texts_.loadDefaults(); }
    void init() {
        QVERIFY(root_.isValid());
        projects_ = root_.filePath("PROJECTS");
        QDir(projects_).removeRecursively();
        makeConfiguration(projects_ + "/Plant A");
    }

    void duplicateCopiesAllButTheImages() {
        duplicateConfiguration(projects_ + "/Plant A", projects_, "Plant B", texts_);
        auto expected = contents(projects_ + "/Plant A");
        expected.remove("bin/bank1.bin");
        expected.remove("bin/bank2.bin");
        QCOMPARE(contents(projects_ + "/Plant B"), expected);
        QVERIFY(QDir(projects_ + "/Plant B/bin").exists());
        QVERIFY(QDir(projects_ + "/Plant B/bin").isEmpty());
        // The source is untouched and no staging folder is left.
        QCOMPARE(contents(projects_ + "/Plant A").size(), 6);
        QCOMPARE(entries(projects_), (QStringList{"Plant A", "Plant B"}));
    }

    // The hand-over record names this configuration's device and its updates: a duplicate,
    // meant for another device, starts without it.
    void duplicateLeavesTheHandoverRecordOut() {
        writeTestFile(projects_ + "/Plant A/Handover.xml",
                      "<Handover><Report Serial=\"SN-1\"/></Handover>");
        duplicateConfiguration(projects_ + "/Plant A", projects_, "Plant B", texts_);
        QVERIFY(QFile::exists(projects_ + "/Plant A/Handover.xml"));
        QVERIFY(!QFile::exists(projects_ + "/Plant B/Handover.xml"));
        QVERIFY(QFile::exists(projects_ + "/Plant B/ParGen.xml"));
    }

    void namesRefused_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("text");
        QTest::newRow("empty") << "" << 107;
        QTest::newRow("exists") << "Plant A" << 106;
        QTest::newRow("a file of that name") << "notes.txt" << 106;
        QTest::newRow("parent") << ".." << 105;
        QTest::newRow("up and out") << "../x" << 105;
        QTest::newRow("down a level") << "a/b" << 105;
        QTest::newRow("backslash") << "a\\b" << 105;
        QTest::newRow("device name") << "PRN" << 105;
        QTest::newRow("device name with an extension") << "aux.tar.gz" << 105;
        QTest::newRow("colon") << "a:b" << 105;
        QTest::newRow("escape sequence") << "\x1b[2J" << 105;
        QTest::newRow("trailing dot") << "x." << 105;
    }
    void namesRefused() {
        QFETCH(QString, name);
        QFETCH(int, text);
        writeTestFile(projects_ + "/notes.txt", "x");
        QDir(projects_).mkdir("Other");
        const auto before = contents(root_.path());
        const QStringList listed = entries(projects_);

        // Refused as New Configuration refuses, with its message (the rule after "not valid").
        const QString message = text == 105
                                    ? refusalMessage(CreateConfigurationResult::InvalidName, texts_)
                                    : texts_.text(text);
        QCOMPARE(thrownBy([&] {
                     duplicateConfiguration(projects_ + "/Plant A", projects_, name, texts_);
                 }),
                 message);
        QCOMPARE(thrownBy([&] { renameConfiguration(projects_ + "/Other", name, texts_); }),
                 name == "Plant A" ? texts_.text(106) : message);
        QCOMPARE(contents(root_.path()), before);
        QCOMPARE(entries(projects_), listed);
        QCOMPARE(entries(root_.path()), QStringList{"PROJECTS"});
    }

    void duplicateRefusesALinkAndLeavesNothing() {
        QVERIFY(QFile::link(root_.path(), projects_ + "/Plant A/Certificates/outside"));
        const QString message = thrownBy(
            [&] { duplicateConfiguration(projects_ + "/Plant A", projects_, "Copy", texts_); });
        QVERIFY2(message.contains("Certificates/outside"), qPrintable(message));
        QCOMPARE(entries(projects_), QStringList{"Plant A"});
    }

    void missingSourceIsNamed() {
        const QString message = thrownBy(
            [&] { duplicateConfiguration(projects_ + "/Gone", projects_, "Copy", texts_); });
        QCOMPARE(message, texts_.text(1150).arg(QDir::toNativeSeparators(projects_ + "/Gone")));
        QVERIFY(
            !thrownBy([&] { renameConfiguration(projects_ + "/Gone", "X", texts_); }).isEmpty());
        QCOMPARE(entries(projects_), QStringList{"Plant A"});
    }

    void readOnlyProjectsChangesNothing() {
        const auto before = contents(projects_);
        {
            ReadOnlyDirectory readOnly(projects_);
            if (!readOnly.effective()) QSKIP("the file system does not make PROJECTS read-only");
            QVERIFY(!thrownBy([&] {
                         duplicateConfiguration(projects_ + "/Plant A", projects_, "B", texts_);
                     }).isEmpty());
            // The refusal gives the system's reason.
            const QString renamed =
                thrownBy([&] { renameConfiguration(projects_ + "/Plant A", "B", texts_); });
            QVERIFY2(renamed.startsWith(texts_.text(1300)
                                            .section(QStringLiteral("%2"), 0, 0)
                                            .arg(QDir::toNativeSeparators(projects_ + "/Plant A"))),
                     qPrintable(renamed));
            QVERIFY2(renamed.endsWith(QStringLiteral(")")) &&
                         !renamed.endsWith(QStringLiteral("()")),
                     qPrintable(renamed));
            QCOMPARE(thrownBy([&] { deleteConfiguration(projects_, "Plant A", "", texts_); }),
                     texts_.text(1153).arg("Plant A"));
        }
        QCOMPARE(entries(projects_), QStringList{"Plant A"});
        QCOMPARE(contents(projects_), before);
    }

    void renameMovesTheWholeFolder() {
        const auto before = contents(projects_ + "/Plant A");
        const QString renamed = renameConfiguration(projects_ + "/Plant A", "Plant Z", texts_);
        QCOMPARE(renamed, projects_ + "/Plant Z");
        QCOMPARE(contents(renamed), before);
        QCOMPARE(entries(projects_), QStringList{"Plant Z"});
        // A change of letter case alone is a rename too.
        renameConfiguration(renamed, "PLANT Z", texts_);
        QCOMPARE(entries(projects_), QStringList{"PLANT Z"});
    }

    void deleteMovesToTheTrash() {
        // The trash of a stand-in home inside the test's folder, on the same file system.
        const QString home = root_.filePath("home");
        QDir().mkpath(home);
        qputenv("HOME", home.toUtf8());
        qputenv("XDG_DATA_HOME", (home + "/.local/share").toUtf8());
        makeConfiguration(projects_ + "/Old");
        const auto before = contents(projects_ + "/Old");

        deleteConfiguration(projects_, "Old", "Plant A", texts_);
        QCOMPARE(entries(projects_), QStringList{"Plant A"});
        QDirIterator trashed(home, {"Old*"}, QDir::Dirs | QDir::Hidden,
                             QDirIterator::Subdirectories);
        QVERIFY2(trashed.hasNext(), "the configuration is not in the trash");
        QCOMPARE(contents(trashed.next()), before);
    }

    // Delete is a writer too: while another program holds the lock, it fails naming the
    // holder and the configuration stays.
    void deleteWaitsForTheLock() {
        makeConfiguration(projects_ + "/Old");
        QLockFile holder(projects_ + "/Old/.qs40283.lock");
        QVERIFY(holder.tryLock(0));
        const auto before = contents(projects_);
        qputenv("QS_LOCK_WAIT_MS", "300"); // the wait is the same, only shorter
        const QString message =
            thrownBy([&] { deleteConfiguration(projects_, "Old", "Plant A", texts_); });
        qunsetenv("QS_LOCK_WAIT_MS");
        QVERIFY2(message.contains(QString::number(QCoreApplication::applicationPid())),
                 qPrintable(message));
        QCOMPARE(contents(projects_), before);
    }

    void deleteRefuses_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("open");
        QTest::addColumn<QString>("message");
        QTest::newRow("the open one") << "Plant A"
                                      << "Plant A" << texts_.text(1151).arg("Plant A");
        QTest::newRow("open, other case") << "Plant A"
                                          << "PLANT a" << texts_.text(1151).arg("Plant A");
        QTest::newRow("missing") << "Gone"
                                 << "" << texts_.text(1150).arg("Gone");
        QTest::newRow("outside") << ".."
                                 << "" << texts_.text(1150).arg("..");
        QTest::newRow("nested") << "Plant A/Certificates"
                                << "" << texts_.text(1150).arg("Plant A/Certificates");
    }
    void deleteRefuses() {
        QFETCH(QString, name);
        QFETCH(QString, open);
        QFETCH(QString, message);
        const auto before = contents(projects_);
        QString thrown = thrownBy([&] { deleteConfiguration(projects_, name, open, texts_); });
        if (name == "Gone")
            message = texts_.text(1150).arg(QDir::toNativeSeparators(projects_ + "/Gone"));
        QCOMPARE(thrown, message);
        QCOMPARE(contents(projects_), before);
    }
};

QTEST_GUILESS_MAIN(TestConfigurationManagement)
#include "test_configuration_management.moc"
