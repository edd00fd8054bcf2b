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
#include <QProcess>
#include <QTest>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <sys/time.h>

#include <ctime>
#endif

namespace {

// A small configuration: both configuration files, a certificate folder and compiled images.
void makeConfiguration(const QString& dir) {
    // The files hold bytes outside ASCII, a CRLF ending and, in ca.crt, an embedded NUL. The
    // explicit length of 15 keeps the NUL from ending the array. A byte-for-byte comparison
    // therefore catches any text conversion made during a copy.
    writeTestFile(dir + "/ParGen.xml", "<ParGen>\xC3\xA4</ParGen>\n");
    writeTestFile(dir + "/MQTT_Set_Topic.xml", "<Topics/>\r\n");
    writeTestFile(dir + "/Certificates/ca.crt", QByteArray("-----BEGIN\0CERT", 15));
    writeTestFile(dir + "/Certificates/client.key", "key");
    // The images are the only files under bin, which lets the duplicate tests check that bin is
    // copied empty.
    writeTestFile(dir + "/bin/bank1.bin", QByteArray(1024, '\x5a'));
    writeTestFile(dir + "/bin/bank2.bin", "b2");
}

// Relative path -> bytes of every file below dir.
QMap<QString, QByteArray> contents(const QString& dir) {
    // Keys are paths relative to dir, so two trees compare equal only when they hold the same set
    // of paths with identical bytes. The ordered map makes the comparison independent of iteration
    // order.
    QMap<QString, QByteArray> files;
    // Hidden files are included, so leftover markers, lock files or staging folders inside a
    // configuration change the result.
    QDirIterator it(dir, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files.insert(QDir(dir).relativeFilePath(path), readTestFile(path));
    }
    return files;
}

// Lists hidden and system entries too, so any leftover hidden folder at that level shows up in a
// comparison.
QStringList entries(const QString& dir) {
    return QDir(dir).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// The id of a process that has ended: free until reused, which a short test ignores.
QString deadProcessId() {
    QProcess ended;
    // This test program, listing its functions: a program that ends at once on every system.
    ended.start(QCoreApplication::applicationFilePath(), {QStringLiteral("-functions")});
    ended.waitForFinished();
    // The number goes into hidden folder names below, which are built as a name, the program tag,
    // this id and a suffix.
    return QString::number(ended.processId());
}

// Older than any copy takes: what an earlier version took for its own leftover.
void makeOld(const QString& path) {
#ifdef Q_OS_WIN
    // A folder's times, through a handle opened for them.
    const HANDLE handle = CreateFileW(reinterpret_cast<const wchar_t*>(path.utf16()),
                                      FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    QVERIFY(handle != INVALID_HANDLE_VALUE);
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    // FILETIME splits its 100 ns count into two 32-bit halves; joining them in a ULARGE_INTEGER
    // allows one 64-bit subtraction.
    ULARGE_INTEGER ticks{{now.dwLowDateTime, now.dwHighDateTime}};
    // 24 × 3600 × 10,000,000 = 864,000,000,000 ticks.
    ticks.QuadPart -= 24ULL * 3600 * 10000000; // a day in 100 ns steps
    const FILETIME dayAgo{ticks.LowPart, ticks.HighPart};
    // Sets the last access and last write times and leaves the creation time unchanged.
    const bool set = SetFileTime(handle, nullptr, &dayAgo, &dayAgo);
    CloseHandle(handle);
    QVERIFY(set);
#else
    // utimes takes the access time and then the modification time. Both are set a whole day back,
    // at second precision.
    const timeval dayAgo{::time(nullptr) - 24 * 3600, 0};
    const timeval times[2] = {dayAgo, dayAgo};
    QCOMPARE(::utimes(QFile::encodeName(path).constData(), times), 0);
#endif
}

} // namespace

// One temporary root serves every test. PROJECTS inside it is rebuilt before each test, but
// anything written elsewhere under the root stays.
class TestConfigurationManagement : public QObject {
    Q_OBJECT

    TextTable texts_;
    QTemporaryDir root_;
    QString configurations_;

private slots:
    void initTestCase() { texts_.loadDefaults(); }
    // Wipes PROJECTS and remakes it with Plant A alone, so each test and data row starts with
    // exactly one configuration.
    void init() {
        QVERIFY(root_.isValid());
        configurations_ = root_.filePath("PROJECTS");
        QDir(configurations_).removeRecursively();
        makeConfiguration(configurations_ + "/Plant A");
    }

    void duplicateCopiesAllButTheImages() {
        duplicateConfiguration(configurations_ + "/Plant A", configurations_, "Plant B", texts_);
        // The expectation is the source's own files minus the two images.
        auto expected = contents(configurations_ + "/Plant A");
        expected.remove("bin/bank1.bin");
        expected.remove("bin/bank2.bin");
        QCOMPARE(contents(configurations_ + "/Plant B"), expected);
        // bin is made in the copy but left empty.
        QVERIFY(QDir(configurations_ + "/Plant B/bin").exists());
        QVERIFY(QDir(configurations_ + "/Plant B/bin").isEmpty());
        // The source is untouched and no staging folder is left.
        QCOMPARE(contents(configurations_ + "/Plant A").size(), 6);
        // entries includes hidden names, so a staging folder left beside the two configurations
        // would fail this check.
        QCOMPARE(entries(configurations_), (QStringList{"Plant A", "Plant B"}));
    }

    // The hand-over record names this configuration's device and its updates: a duplicate,
    // meant for another device, starts without it.
    void duplicateLeavesTheHandoverRecordOut() {
        writeTestFile(configurations_ + "/Plant A/Handover.xml",
                      "<Handover><Report Serial=\"SN-1\"/></Handover>");
        duplicateConfiguration(configurations_ + "/Plant A", configurations_, "Plant B", texts_);
        QVERIFY(QFile::exists(configurations_ + "/Plant A/Handover.xml"));
        QVERIFY(!QFile::exists(configurations_ + "/Plant B/Handover.xml"));
        QVERIFY(QFile::exists(configurations_ + "/Plant B/ParGen.xml"));
    }

    void namesRefused_data() {
        QTest::addColumn<QString>("name");
        // Text ids expected from the refusal. A row with 105 is instead compared with
        // refusalMessage for an invalid name.
        QTest::addColumn<int>("text");
        QTest::newRow("empty") << "" << 107;
        QTest::newRow("exists") << "Plant A" << 106;
        QTest::newRow("a file of that name") << "notes.txt" << 7580; // called what it is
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
        // The file gives "notes.txt" something to clash with, and Other serves as the source for
        // rename.
        writeTestFile(configurations_ + "/notes.txt", "x");
        QDir(configurations_).mkdir("Other");
        // Snapshots the whole root, so anything created outside PROJECTS (as "../x" would) also
        // fails the test.
        const auto before = contents(root_.path());
        const QStringList listed = entries(configurations_);

        // Refused as New Configuration refuses, with its message (the rule after "not valid").
        const QString message = text == 105
                                    ? refusalMessage(CreateConfigurationResult::InvalidName, texts_)
                                    : texts_.text(text);
        QCOMPARE(thrownBy([&] {
                     duplicateConfiguration(configurations_ + "/Plant A", configurations_, name,
                                            texts_);
                 }),
                 message);
        // Rename refuses the same names with the same texts, while Other stays in place.
        QCOMPARE(thrownBy([&] { renameConfiguration(configurations_ + "/Other", name, texts_); }),
                 name == "Plant A" ? texts_.text(106) : message);
        QCOMPARE(contents(root_.path()), before);
        QCOMPARE(entries(configurations_), listed);
        // Nothing may appear beside PROJECTS, such as an "x" made by "up and out".
        QCOMPARE(entries(root_.path()), QStringList{"PROJECTS"});
    }

    // Folders of the user's that look like staging folders (made by hand or by an earlier
    // version) are never taken for leftovers; a staging folder a killed copy left, marked as
    // the program marks its own, is.
    void onlyMarkedStagingFoldersAreRemoved() {
        const QString dead = deadProcessId();
        // None of these holds the marker file. The last one even follows the staging name pattern
        // with an ended process's id, so a matching name alone must not get a folder removed.
        const QStringList lookalikes = {".copy-backup", ".import-2024ab",
                                        ".x.qs40283-999999-abcdef",
                                        ".Plant.qs40283-" + dead + "-Ab12Cd"};
        for (const QString& name : lookalikes) {
            writeTestFile(configurations_ + u'/' + name + "/ParGen.xml", "<Par_Gen/>");
            // Each is aged by a day, so its survival shows that age does not decide either.
            makeOld(configurations_ + u'/' + name);
        }
        const QString killedCopy = configurations_ + "/.Copy.qs40283-" + dead + "-Xy34Zw";
        // The marker file inside is what makes this folder a leftover to remove.
        writeTestFile(killedCopy + "/.qs40283-staging", "");
        writeTestFile(killedCopy + "/ParGen.xml", "<Par_Gen/>");
        const QString killedWhileMarking = configurations_ + "/.Mark.qs40283-" + dead + "-Qq56Rr";
        // This folder holds only a half-written marker, a temporary file named in the staging
        // pattern, and it too must go.
        writeTestFile(killedWhileMarking + "/..qs40283-staging.qs40283-" + dead + "-Zz12Yy", "");

        // Both a duplicate and a create run here. Afterwards the two marked folders must be gone
        // and every lookalike untouched.
        duplicateConfiguration(configurations_ + "/Plant A", configurations_, "Plant B", texts_);
        QCOMPARE(createConfiguration(configurations_, "Plant C"),
                 CreateConfigurationResult::Created);
        for (const QString& name : lookalikes)
            QCOMPARE(readTestFile(configurations_ + u'/' + name + "/ParGen.xml"),
                     QByteArray("<Par_Gen/>"));
        QVERIFY(!QFileInfo::exists(killedCopy));
        QVERIFY(!QFileInfo::exists(killedWhileMarking));
        QStringList expected = lookalikes + QStringList{"Plant A", "Plant B", "Plant C"};
        QStringList found = entries(configurations_);
        // Both lists are sorted, so the comparison does not depend on listing order.
        expected.sort();
        found.sort();
        QCOMPARE(found, expected);
        // The new configurations carry no mark.
        QVERIFY(!QFileInfo::exists(configurations_ + "/Plant B/.qs40283-staging"));
        QVERIFY(!QFileInfo::exists(configurations_ + "/Plant C/.qs40283-staging"));
    }

    // A copy into the configuration itself (or a folder of it) would copy itself: refused with
    // that reason, and nothing is made there.
    void duplicateIntoItselfSaysWhy_data() {
        QTest::addColumn<QString>("parent");
        QTest::newRow("the configuration") << "Plant A";
        QTest::newRow("a folder of it") << "Plant A/Certificates";
    }
    // A target inside the source is refused before anything is created, so nothing changes in
    // PROJECTS and no "Inner" appears.
    void duplicateIntoItselfSaysWhy() {
        QFETCH(QString, parent);
        const auto before = contents(configurations_);
        const QString message = thrownBy([&] {
            duplicateConfiguration(configurations_ + "/Plant A", configurations_ + u'/' + parent,
                                   "Inner", texts_);
        });
        // Text 1152 takes the source path in native separators and text 7000 as its reason.
        QCOMPARE(message,
                 texts_.text(1152).arg(QDir::toNativeSeparators(configurations_ + "/Plant A"),
                                       texts_.text(7000)));
        QCOMPARE(contents(configurations_), before);
        QVERIFY(entries(configurations_ + u'/' + parent).filter("Inner").isEmpty());
    }

    // A compile killed while it exchanged bin leaves the old bin's sub-folders in a hidden
    // folder beside it: the copy takes the configuration's lock, which puts them back first,
    // and copies neither them nor the hidden folder.
    void duplicateFinishesAnInterruptedCompile() {
        // A hidden folder inside Plant A, named in the staging pattern with an ended process's id,
        // holding a sub-folder and an image.
        const QString left =
            configurations_ + "/Plant A/.bin.qs40283-" + deadProcessId() + "-Qq56Rr";
        writeTestFile(left + "/sub/kept", "moved");
        writeTestFile(left + "/bank1.bin", "old image");
        duplicateConfiguration(configurations_ + "/Plant A", configurations_, "Plant B", texts_);
        QVERIFY(!QFileInfo::exists(left));
        // The sub-folder is moved back into bin, while bank1.bin keeps its current 1024-byte image
        // rather than the hidden folder's copy.
        QCOMPARE(readTestFile(configurations_ + "/Plant A/bin/sub/kept"), QByteArray("moved"));
        QCOMPARE(readTestFile(configurations_ + "/Plant A/bin/bank1.bin"),
                 QByteArray(1024, '\x5a'));
        // Exactly four entries: neither the hidden folder nor any lock file is copied.
        QCOMPARE(entries(configurations_ + "/Plant B"),
                 (QStringList{"Certificates", "MQTT_Set_Topic.xml", "ParGen.xml", "bin"}));
        QVERIFY(QDir(configurations_ + "/Plant B/bin").isEmpty());
    }

    void duplicateRefusesALinkAndLeavesNothing() {
        // A symbolic link from the certificates folder out to the test root.
        QVERIFY(QFile::link(root_.path(), configurations_ + "/Plant A/Certificates/outside"));
        const QString message = thrownBy([&] {
            duplicateConfiguration(configurations_ + "/Plant A", configurations_, "Copy", texts_);
        });
        // The refusal names the link by its path inside the configuration, and no partial copy or
        // staging folder remains.
        QVERIFY2(message.contains("Certificates/outside"), qPrintable(message));
        QCOMPARE(entries(configurations_), QStringList{"Plant A"});
    }

    void missingSourceIsNamed() {
        const QString message = thrownBy([&] {
            duplicateConfiguration(configurations_ + "/Gone", configurations_, "Copy", texts_);
        });
        // The message names the missing source by its full path in native separators.
        QCOMPARE(message,
                 texts_.text(1150).arg(QDir::toNativeSeparators(configurations_ + "/Gone")));
        QVERIFY(!thrownBy([&] {
                     renameConfiguration(configurations_ + "/Gone", "X", texts_);
                 }).isEmpty());
        QCOMPARE(entries(configurations_), QStringList{"Plant A"});
    }

    void readOnlyConfigurationsChangeNothing() {
        const auto before = contents(configurations_);
        {
            // The folder is read-only only within this scope; the final checks run after
            // permissions are restored.
            ReadOnlyDirectory readOnly(configurations_);
            // Where the folder cannot be made read-only, no refusal would occur, so the test is
            // skipped.
            if (!readOnly.effective()) QSKIP("the file system does not make PROJECTS read-only");
            QVERIFY(!thrownBy([&] {
                         duplicateConfiguration(configurations_ + "/Plant A", configurations_, "B",
                                                texts_);
                     }).isEmpty());
            // The refusal gives the system's reason.
            const QString renamed =
                thrownBy([&] { renameConfiguration(configurations_ + "/Plant A", "B", texts_); });
            // The message must start with text 1300 up to its %2, with the path filled in as %1.
            // It must end with a non-empty reason in parentheses.
            QVERIFY2(renamed.startsWith(
                         texts_.text(1300)
                             .section(QStringLiteral("%2"), 0, 0)
                             .arg(QDir::toNativeSeparators(configurations_ + "/Plant A"))),
                     qPrintable(renamed));
            QVERIFY2(renamed.endsWith(QStringLiteral(")")) &&
                         !renamed.endsWith(QStringLiteral("()")),
                     qPrintable(renamed));
            // Delete with no open configuration reports text 1153 with the name.
            QCOMPARE(thrownBy([&] { deleteConfiguration(configurations_, "Plant A", ""); }),
                     texts_.text(1153).arg("Plant A"));
        }
        QCOMPARE(entries(configurations_), QStringList{"Plant A"});
        QCOMPARE(contents(configurations_), before);
    }

    void renameMovesTheWholeFolder() {
        const auto before = contents(configurations_ + "/Plant A");
        const QString renamed =
            renameConfiguration(configurations_ + "/Plant A", "Plant Z", texts_);
        QCOMPARE(renamed, configurations_ + "/Plant Z");
        QCOMPARE(contents(renamed), before);
        QCOMPARE(entries(configurations_), QStringList{"Plant Z"});
        // A change of letter case alone is a rename too.
        renameConfiguration(renamed, "PLANT Z", texts_);
        QCOMPARE(entries(configurations_), QStringList{"PLANT Z"});
    }

    void deleteMovesToTheTrash() {
        // The trash of a stand-in home inside the test's folder, on the same file system.
        const QString home = root_.filePath("home");
        QDir().mkpath(home);
        // Both variables point into the test root, so the trash is made there and can be searched
        // below. init does not clear it, because it lies outside PROJECTS.
        qputenv("HOME", home.toUtf8());
        qputenv("XDG_DATA_HOME", (home + "/.local/share").toUtf8());
        makeConfiguration(configurations_ + "/Old");
        const auto before = contents(configurations_ + "/Old");

        deleteConfiguration(configurations_, "Old", "Plant A");
        QCOMPARE(entries(configurations_), QStringList{"Plant A"});
        // Any folder whose name begins with "Old", hidden ones included, anywhere under home.
        QDirIterator trashed(home, {"Old*"}, QDir::Dirs | QDir::Hidden,
                             QDirIterator::Subdirectories);
        QVERIFY2(trashed.hasNext(), "the configuration is not in the trash");
        QCOMPARE(contents(trashed.next()), before);
    }

    // Delete is a writer too: while another program holds the lock, it fails naming the
    // holder and the configuration stays.
    void deleteWaitsForTheLock() {
        makeConfiguration(configurations_ + "/Old");
        // This process holds the lock, so the refusal message must contain this process's id.
        QLockFile holder(configurations_ + "/Old/.qs40283.lock");
        QVERIFY(holder.tryLock(0));
        const auto before = contents(configurations_);
        // Unset right after the call, so later tests wait the normal time.
        qputenv("QS_LOCK_WAIT_MS", "300"); // the wait is the same, only shorter
        const QString message =
            thrownBy([&] { deleteConfiguration(configurations_, "Old", "Plant A"); });
        qunsetenv("QS_LOCK_WAIT_MS");
        QVERIFY2(message.contains(QString::number(QCoreApplication::applicationPid())),
                 qPrintable(message));
        QCOMPARE(contents(configurations_), before);
    }

    void deleteRefuses_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("open");
        QTest::addColumn<QString>("message");
        QTest::newRow("the open one") << "Plant A"
                                      << "Plant A" << texts_.text(1151).arg("Plant A");
        // The open name is matched without regard to case, and the message uses the name as given
        // to delete.
        QTest::newRow("open, other case") << "Plant A"
                                          << "PLANT a" << texts_.text(1151).arg("Plant A");
        QTest::newRow("missing") << "Gone"
                                 << "" << texts_.text(1150).arg("Gone");
        // A name that leaves PROJECTS or goes below a configuration is reported as not found, like
        // a missing one.
        QTest::newRow("outside") << ".."
                                 << "" << texts_.text(1150).arg("..");
        QTest::newRow("nested") << "Plant A/Certificates"
                                << "" << texts_.text(1150).arg("Plant A/Certificates");
    }
    void deleteRefuses() {
        QFETCH(QString, name);
        QFETCH(QString, open);
        QFETCH(QString, message);
        const auto before = contents(configurations_);
        QString thrown = thrownBy([&] { deleteConfiguration(configurations_, name, open); });
        // For "Gone", the expected message names the full native path, so it is built here from
        // configurations_.
        if (name == "Gone")
            message = texts_.text(1150).arg(QDir::toNativeSeparators(configurations_ + "/Gone"));
        QCOMPARE(thrown, message);
        QCOMPARE(contents(configurations_), before);
    }
};

QTEST_GUILESS_MAIN(TestConfigurationManagement)
#include "test_configuration_management.moc"
