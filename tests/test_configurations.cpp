/*
 * Tests the configuration functions: creating a configuration folder in a temporary root, listing,
 * natural sorting, case-blind lookup, and taking the name from an open path. Each slot makes its
 * own QTemporaryDir, so no state passes between slots. Each data-driven slot pairs a _data
 * function that adds rows with a slot that fetches them. Refusals are checked by the number
 * refusalText returns and by comparing folder listings before and after, so a refused name that
 * still wrote anything fails.
 */
#include "support/test_support.h"
#include "workspace/configurations.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QTest>

#include <sys/stat.h>

class TestConfigurations : public QObject {
    Q_OBJECT
private slots:
    // Listing with QDir::Hidden makes a stray dot-file in the new configuration break the equality
    // with {"bin"}.
    void createMakesTheDirectoryAndBin() {
        QTemporaryDir root;
        QCOMPARE(createConfiguration(root.path(), "Plant A"), CreateConfigurationResult::Created);
        QVERIFY(QDir(root.filePath("Plant A")).exists());
        QVERIFY(QDir(root.filePath("Plant A/bin")).exists());
        // Nothing else goes into a new configuration.
        QCOMPARE(QDir(root.filePath("Plant A"))
                     .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{"bin"});
    }

    void createRefuses_data() {
        QTest::addColumn<QString>("name");
        // The number refusalText gives for the refusal. Rows use 107 only for the empty name, 106
        // for a name already taken, and 105 for every other refused form.
        QTest::addColumn<int>("text");
        QTest::newRow("empty") << "" << 107;
        // "Old" and "notes.txt" are taken only because createRefuses makes them before the call.
        QTest::newRow("exists") << "Old" << 106;
        // Taken is taken, whether by a folder or a file: the one name rule says so.
        QTest::newRow("a file of that name") << "notes.txt" << 106;
        QTest::newRow("parent") << ".." << 105;
        QTest::newRow("self") << "." << 105;
        QTest::newRow("up and out") << "../x" << 105;
        QTest::newRow("down a level") << "a/b" << 105;
        // If this were accepted it would write inside Old, which createRefuses checks stays empty.
        QTest::newRow("down into an existing one") << "Old/inner" << 105;
        QTest::newRow("backslash") << "a\\b" << 105;
        // The NUL is appended as a QChar because a C string literal would end at it.
        QTest::newRow("nul") << QString("a") + QChar(0) + "b" << 105;
        // Windows cannot hold these: it drops a trailing blank or dot.
        QTest::newRow("only blanks") << "   " << 105;
        QTest::newRow("a tab") << "\t" << 105;
        QTest::newRow("ends in a blank") << "Line 7 " << 105;
        QTest::newRow("ends in a dot") << "Line 7." << 105;
        // Names Windows cannot hold; a configuration made here may be opened there.
        for (const char* device :
             {"CON", "PRN", "AUX", "NUL", "COM1", "COM9", "LPT1", "LPT9", "con", "Nul", "lPt5",
              "COM0", "NUL.txt", "aux.tar.gz", "con .xml", "PRN "})
            QTest::addRow("device name '%s'", device) << QString::fromLatin1(device) << 105;
        // Windows's console devices, refused like CON.
        for (const char* device : {"CONIN$", "CONOUT$", "conin$", "Conout$", "CONIN$.txt",
                                   "conout$ .log", "CLOCK$", "clock$.txt"})
            QTest::addRow("console device '%s'", device) << QString::fromLatin1(device) << 105;
        // Hidden, and the form of the program's own staging folders and temporaries.
        for (const char* hidden : {".hidden", ".copy-backup", ".import-2024ab",
                                   ".x.qs40283-999999-abcdef", ". spaced", ".qs40283.lock"})
            QTest::addRow("begins with a dot: '%s'", hidden) << QString::fromLatin1(hidden) << 105;
        // U+00B9 is a superscript digit, not an ASCII one, yet the row still expects refusal as a
        // device name.
        QTest::newRow("device name with superscript digit")
            << QString("COM") + QChar(0x00B9) << 105;
        for (const char* name : {"a<b", "a>b", "a:b", "C:", "a\"b", "a|b", "a?b", "a*b", "*"})
            QTest::addRow("character in '%s'", name) << QString::fromLatin1(name) << 105;
        // Mendrel.xml could not hold these; the next start would lose every setting.
        QTest::newRow("U+0001") << QString("a") + QChar(1) + "b" << 105;
        QTest::newRow("line break") << "a\nb" << 105;
        QTest::newRow("tab") << "a\tb" << 105;
        QTest::newRow("U+0085") << QString("a") + QChar(0x85) + "b" << 105;
    }
    void createRefuses() {
        QFETCH(QString, name);
        QFETCH(int, text);
        QTemporaryDir root;
        // PROJECTS sits one level below root, so a name that escapes upward, such as "../x", would
        // show up in root's listing.
        const QString configurations = root.filePath("PROJECTS");
        QDir().mkpath(configurations + "/Old");
        writeTestFile(configurations + "/notes.txt", "x");
        // Both listings are taken after the setup files exist, so only what createConfiguration
        // adds would differ.
        const auto before = QDir(root.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        const auto inside = QDir(configurations).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

        const CreateConfigurationResult result = createConfiguration(configurations, name);
        // Asserting "not Created" first means an accepted name fails here rather than at the text
        // comparison.
        QVERIFY(result != CreateConfigurationResult::Created);
        QCOMPARE(refusalText(result), text);
        // Nothing was created, neither inside PROJECTS nor beside it.
        QCOMPARE(QDir(root.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
        QCOMPARE(QDir(configurations).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), inside);
        // Catches names such as "Old/inner" that would create something inside an existing
        // configuration.
        QVERIFY(QDir(configurations + "/Old").isEmpty());
    }

    void nameIsUsedAsTyped() {
        QTemporaryDir root;
        // A leading blank is accepted, unlike a trailing one or a leading dot.
        QCOMPARE(createConfiguration(root.path(), " spaced"), CreateConfigurationResult::Created);
        QVERIFY(QDir(root.filePath(" spaced")).exists());
        // ".." inside a name is fine; only ".." as the whole name or as a path part is refused.
        QCOMPARE(createConfiguration(root.path(), "x..y"), CreateConfigurationResult::Created);
        // Device names only count alone or before an extension.
        for (const char* name :
             {"CONSOLE", "Con1", "COM10", "LPT", "myNUL", "AUX-line", "COMA", "plant.con", "x.NUL",
              "CONIN", "CONOUT$1", "a.CONIN$", "Plant .hidden", "x.qs40283-1-abcdef"})
            QCOMPARE(createConfiguration(root.path(), QString::fromLatin1(name)),
                     CreateConfigurationResult::Created);
    }

    // Under any umask a new configuration is its owner's only, as a duplicate and an import
    // are: it will hold the configuration's secrets.
    void createMakesOwnerOnlyFoldersWhateverTheUmask() {
#ifdef Q_OS_WIN
        QSKIP("POSIX modes and the umask (on Windows a folder takes its parent's access list)");
#endif
        QTemporaryDir root;
        // With the umask at 0, a 0700 result can only come from createConfiguration setting the
        // mode itself. The old umask is restored before any QCOMPARE can return early.
        const mode_t before = ::umask(0);
        const CreateConfigurationResult result = createConfiguration(root.path(), "Open");
        ::umask(before);
        QCOMPARE(result, CreateConfigurationResult::Created);
        // The User flags match the Owner ones because the test's user owns the new folder.
        QCOMPARE(QFileInfo(root.filePath("Open")).permissions(),
                 QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadUser |
                     QFile::WriteUser | QFile::ExeUser);
        // bin must be as closed as its configuration.
        QCOMPARE(QFileInfo(root.filePath("Open/bin")).permissions(),
                 QFileInfo(root.filePath("Open")).permissions());
    }

    void listingKeepsOnlyVisibleDirectories() {
        QTemporaryDir root;
        // Four folders are made, but ".hidden" and the file file.xml must not be listed, leaving
        // 3.
        for (const char* dir : {"Beta", "alpha", "Gamma", ".hidden"})
            QDir(root.path()).mkdir(dir);
        writeTestFile(root.filePath("file.xml"), "x");
        const QStringList names = listConfigurations(root.path());
        QCOMPARE(names.size(), 3);
        // Compared as sets: listing order is not part of this test.
        QCOMPARE(QSet<QString>(names.begin(), names.end()),
                 (QSet<QString>{"Beta", "alpha", "Gamma"}));
        // A missing folder or an empty path gives an empty list.
        QVERIFY(listConfigurations(root.filePath("missing")).isEmpty());
        QVERIFY(listConfigurations(QString()).isEmpty());
    }

    // Names in the order file managers show them: numbers by value, letter case aside.
    void namesSortNaturally_data() {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("sorted");
        QTest::newRow("numbers by value") << QStringList{"Linie 10", "Linie 2", "Linie 1"}
                                          << QStringList{"Linie 1", "Linie 2", "Linie 10"};
        // Digit runs compare by value: 2 < 9 < 10, so leading zeros do not change the order.
        QTest::newRow("leading zeros")
            << QStringList{"a010", "a9", "a002"} << QStringList{"a002", "a9", "a010"};
        QTest::newRow("letter case aside")
            << QStringList{"beta", "Alpha", "alpha 2"} << QStringList{"Alpha", "alpha 2", "beta"};
        // A name that is a prefix of another sorts before it.
        QTest::newRow("prefix first") << QStringList{"Plant 1b", "Plant 1", "Plant"}
                                      << QStringList{"Plant", "Plant 1", "Plant 1b"};
        // Names equal but for case still get a fixed order, upper case first.
        QTest::newRow("same but case")
            << QStringList{"line", "Line"} << QStringList{"Line", "line"};
    }
    void namesSortNaturally() {
        QFETCH(QStringList, names);
        QFETCH(QStringList, sorted);
        sortConfigurationNames(names);
        QCOMPARE(names, sorted);
    }

    void searchIgnoresCaseAndTakesTheFirst() {
        const QStringList names{"Other", "PLANT A", "plant a"};
        // Both "PLANT A" and "plant a" match without regard to case; index 1 is the first match.
        QCOMPARE(findConfigurationName(names, "Plant A"), 1);
        QCOMPARE(findConfigurationName(names, "plant a"), 1);
        // A prefix is not a match, and an empty name or an empty list gives -1.
        QCOMPARE(findConfigurationName(names, "Plant"), -1);
        QCOMPARE(findConfigurationName(names, ""), -1);
        QCOMPARE(findConfigurationName({}, "x"), -1);
    }

    void openNameIsTheLastPart() {
        // The name is returned only for a path directly under the configurations folder; an empty
        // path or a path elsewhere gives an empty QString.
        QCOMPARE(openConfigurationName("/p/PROJECTS", "/p/PROJECTS/Plant A"), QString("Plant A"));
        QCOMPARE(openConfigurationName("/p/PROJECTS", ""), QString());
        QCOMPARE(openConfigurationName("/p/PROJECTS", "/elsewhere/Plant A"), QString());
    }
};

// Runs the tests under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestConfigurations)
#include "test_configurations.moc"
