// The data-folder rule: portable beside the program or installed with the user's data folder
// and the shipped share folder; a data folder that cannot be written is found at the start.
#include "support/read_only_directory.h"
#include "support/test_support.h"
#include "workspace/app_state.h"
#include "workspace/data_folder.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTest>

namespace {

QStringList entriesOf(const QString& dir) {
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

class TestDataFolder : public QObject {
    Q_OBJECT
private slots:
    void portableWhenTheProgramFolderHoldsTheData_data() {
        QTest::addColumn<QStringList>("files"); // created in the program folder; "x/" a folder
        QTest::addColumn<bool>("portable");
        QTest::newRow("nothing") << QStringList{} << false;
        QTest::newRow("marker file") << QStringList{"qs40283-portable.txt"} << true;
        QTest::newRow("settings of an existing folder") << QStringList{"Mendrel.xml"} << true;
        QTest::newRow("configurations of an existing folder") << QStringList{"PROJECTS/"} << true;
        QTest::newRow("a file named PROJECTS") << QStringList{"PROJECTS"} << false;
        // A folder laid out the old way, before its first configuration.
        QTest::newRow("language folder") << QStringList{"LANGUAGE/"} << true;
        QTest::newRow("firmware folder") << QStringList{"MASTER/"} << true;
        QTest::newRow("other files") << QStringList{"qs40283-cli", "Ethernet_Update.xml"} << false;
    }
    void portableWhenTheProgramFolderHoldsTheData() {
        QFETCH(QStringList, files);
        QFETCH(bool, portable);
        QTemporaryDir program;
        for (const QString& f : files) {
            if (f.endsWith('/'))
                QVERIFY(QDir(program.path()).mkdir(f.chopped(1)));
            else
                writeTestFile(program.filePath(f), "x");
        }
        QCOMPARE(runsPortable(program.path()), portable);
        const Workspace w = workspaceFor(program.path());
        QCOMPARE(w.portable(), portable);
        if (portable) {
            QCOMPARE(w.dataDir, QDir::cleanPath(program.path()));
            QCOMPARE(w.settingsFile(), program.filePath("Mendrel.xml"));
            QCOMPARE(w.languageDirs(), QStringList{program.filePath("LANGUAGE")});
            // Another data folder named: the languages the folder ships still come with it
            // (they once came from a share folder beside it that a portable folder lacks).
            QTemporaryDir data;
            const Workspace named = workspaceFor(program.path(), data.path());
            QCOMPARE(named.dataDir, QDir::cleanPath(data.path()));
            QCOMPARE(named.languageDirs(), QStringList({QDir(data.path()).filePath("LANGUAGE"),
                                                        program.filePath("LANGUAGE")}));
        }
    }

    // Installed: the user's data folder (XDG_DATA_HOME, or ~/.local/share) holds what the
    // program writes; the share folder beside bin holds what it ships; --data-dir wins.
    void installedUsesTheUserDataFolder() {
        QTemporaryDir root;
        const QString bin = root.filePath("usr/bin");
        QVERIFY(QDir().mkpath(bin));
        const QByteArray oldHome = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", root.filePath("home/data").toLocal8Bit());
        const Workspace w = workspaceFor(bin);
        const Workspace named = workspaceFor(bin, root.filePath("elsewhere/../chosen"));
        qputenv("XDG_DATA_HOME", oldHome);

        QVERIFY(!w.portable());
        QCOMPARE(w.programDir, bin);
#ifdef Q_OS_WIN
        // Windows' data folder is %LOCALAPPDATA%, which no variable of the test moves.
        QCOMPARE(w.dataDir, QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                                "/qs40283");
        QCOMPARE(w.shippedDir, root.filePath("usr/share/qs40283"));
        return;
#endif
        QCOMPARE(w.dataDir, root.filePath("home/data/qs40283"));
        QCOMPARE(w.shippedDir, root.filePath("usr/share/qs40283"));
        QCOMPARE(w.settingsFile(), root.filePath("home/data/qs40283/Mendrel.xml"));
        QCOMPARE(w.configurationsDir, root.filePath("home/data/qs40283/PROJECTS"));
        // The updater reads its script from its own folder: both in the writable data folder.
        QCOMPARE(w.updateScript(), root.filePath("home/data/qs40283/Ethernet_Update.xml"));
        QCOMPARE(w.updaterProgram(), root.filePath("home/data/qs40283/") + updaterFileName());
        QCOMPARE(w.languageDirs(), QStringList({root.filePath("home/data/qs40283/LANGUAGE"),
                                                root.filePath("usr/share/qs40283/LANGUAGE")}));

        QCOMPARE(named.dataDir, root.filePath("chosen"));
        QCOMPARE(named.shippedDir, w.shippedDir);
    }

    void firmwareAndLanguagesOfTheUserComeFirst() {
        QTemporaryDir root;
        const Workspace w = Workspace::installed(root.filePath("usr/bin"), root.filePath("data"),
                                                 root.filePath("usr/share/qs40283"));
        const QString own = root.filePath("data/MASTER/Sim40283.sim");
        const QString shipped = root.filePath("usr/share/qs40283/MASTER/Sim40283.sim");
        QCOMPARE(w.firmwareFile(), own); // neither: the place a message names
        writeTestFile(shipped, "fw");
        QCOMPARE(w.firmwareFile(), shipped);
        writeTestFile(own, "fw");
        QCOMPARE(w.firmwareFile(), own);

        const QString userLang = root.filePath("data/LANGUAGE");
        const QString shippedLang = root.filePath("usr/share/qs40283/LANGUAGE");
        QCOMPARE(w.languageDirFor("Deutsch"), userLang); // nothing anywhere
        writeTestFile(shippedLang + "/English.lng", "x");
        writeTestFile(shippedLang + "/Deutsch.lng", "x");
        QCOMPARE(w.languageDirFor("Deutsch"), shippedLang);
        QCOMPARE(w.languageDirFor("Klingon"), shippedLang); // English, from where it lies
        writeTestFile(userLang + "/Deutsch.lng", "x");
        QCOMPARE(w.languageDirFor("Deutsch"), userLang);
    }

    // A first start creates the data folder with its parents; the shipped language is used and
    // the settings are written into the data folder only.
    void firstInstalledStart() {
        QTemporaryDir root;
        const QString shipped = root.filePath("usr/share/qs40283");
        writeTestFile(shipped + "/LANGUAGE/Deutsch.lng",
                      "\xEF\xBB\xBFSTR9 = \xC2\xB6Keine Konfiguration ge\xC3\xB6"
                      "ffnet\xC2\xB6\r\n");
        const Workspace w = Workspace::installed(
            root.filePath("usr/bin"), root.filePath("home/.local/share/qs40283"), shipped);
        writeTestFile(w.settingsFile(),
                      "<Conf_Settings><lastlang><language>Deutsch</language></lastlang>"
                      "</Conf_Settings>");
        AppState app;
        app.startUp(w);
        QVERIFY2(app.dataFolderProblem.none(), qPrintable(app.dataFolderProblem.reason));
        for (const QString& dir : {w.masterDir, w.configurationsDir, w.languageDir})
            QVERIFY2(QFileInfo(dir).isDir(), qPrintable(dir));
        QCOMPARE(app.settings.language, QString("Deutsch"));
        QCOMPARE(app.texts.text(9), QString::fromUtf8("Keine Konfiguration geöffnet"));
        app.saveSettings();
        QCOMPARE(entriesOf(shipped), QStringList{"LANGUAGE"});
        QCOMPARE(entriesOf(w.dataDir), QStringList({"LANGUAGE", "MASTER", "Mendrel.xml",
                                                    "PROJECTS"})); // no probe left behind
    }

    void aFolderThatCannotBeWrittenIsNamedWithTheReason_data() {
        QTest::addColumn<QString>("dataDir");     // below the read-only folder "locked"
        QTest::addColumn<QString>("namedFolder"); // the folder the problem names
        QTest::newRow("the data folder itself") << "locked"
                                                << "locked";
        QTest::newRow("a data folder that cannot be made") << "locked/a/qs40283"
                                                           << "locked/a/qs40283";
    }
    void aFolderThatCannotBeWrittenIsNamedWithTheReason() {
        QFETCH(QString, dataDir);
        QFETCH(QString, namedFolder);
        QTemporaryDir root;
        QVERIFY(QDir(root.path()).mkdir("locked"));
        const ReadOnlyDirectory readOnly(root.filePath("locked"));
        if (!readOnly.effective()) QSKIP("this file system lets the folder be written anyway");
        AppState app;
        app.startUp(Workspace::installed(root.path(), root.filePath(dataDir), root.path()));
        QCOMPARE(app.dataFolderProblem.folder,
                 QDir::toNativeSeparators(root.filePath(namedFolder)));
        // The system's words (permission denied, or operation not permitted for an immutable
        // folder), never empty; the start went on with every default.
        QVERIFY2(app.dataFolderProblem.reason.contains("denied") ||
                     app.dataFolderProblem.reason.contains("not permitted"),
                 qPrintable(app.dataFolderProblem.reason));
        QCOMPARE(app.settings, AppSettings());
        QCOMPARE(app.texts.text(9), QString("None Configuration Opened "));
        QVERIFY(entriesOf(root.filePath("locked")).isEmpty());
    }

    void configurationFoldersThatCannotBeWrittenAreNamed() {
        QTemporaryDir program;
        QVERIFY(QDir(program.path()).mkdir("PROJECTS"));
        const ReadOnlyDirectory readOnly(program.filePath("PROJECTS"));
        if (!readOnly.effective()) QSKIP("this file system lets the folder be written anyway");
        const FolderProblem problem = prepareDataFolder(Workspace::at(program.path()));
        QCOMPARE(problem.folder, QDir::toNativeSeparators(program.filePath("PROJECTS")));
        QVERIFY(!problem.reason.isEmpty());
        QVERIFY(folderWriteProblem(program.path()).none());
    }
};

QTEST_GUILESS_MAIN(TestDataFolder)
#include "test_data_folder.moc"
