/*
 * Checks what AppState::startUp does with a program directory. It creates the MASTER, PROJECTS and
 * LANGUAGE folders, reads Mendrel.xml into settings and loads the text table for the chosen
 * language. It opens the remembered configuration only when that name resolves to a directory
 * inside PROJECTS. Each test works in its own QTemporaryDir in a fixed order: files are written
 * first, then startUp runs, then the checks. saveSettings is called last to show that the read
 * values, or the defaults, go back into Mendrel.xml.
 */
#include "support/test_support.h"
#include "workspace/app_settings.h"
#include "workspace/app_state.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>

namespace {

// Builds a Mendrel.xml body by concatenation. The first character of flags goes into
// enable_internet and the second into enable_update. The tests expect the update check to be
// wanted with "11" but not with "10" or "00". The IP address is fixed so that a test can see it
// read back.
QByteArray settingsFile(const QString& configuration, const QString& language,
                        const QByteArray& flags) {
    return "<Conf_Settings><lastproj><projectname>" + configuration.toUtf8() +
           "</projectname></lastproj><lastipadd><ipaddress>10.1.2.3</ipaddress></lastipadd>"
           "<lastlang><language>" +
           language.toUtf8() + "</language></lastlang><lastinternet><enable_internet>" +
           flags.mid(0, 1) + "</enable_internet><enable_update>" + flags.mid(1, 1) +
           "</enable_update></lastinternet>"
           "</Conf_Settings>";
}

} // namespace

class TestStartup : public QObject {
    Q_OBJECT
private slots:
    // With no settings file the defaults apply. The text table is still complete without any
    // LANGUAGE file, and Mendrel.xml is not created until saveSettings runs.
    void firstStartInAnEmptyDirectory() {
        QTemporaryDir dir;
        AppState app;
        app.startUp(dir.path());
        const QDir program(dir.path());
        // QVERIFY2 prints the folder name, so a failure tells which of the three folders is
        // missing.
        for (const char* name : {"MASTER", "PROJECTS", "LANGUAGE"})
            QVERIFY2(QFileInfo(program.filePath(QLatin1String(name))).isDir(), name);
        QCOMPARE(app.workspace.configurationsDir, program.filePath(QStringLiteral("PROJECTS")));
        QCOMPARE(app.settings, AppSettings());
        QCOMPARE(app.settings.language, QStringLiteral("English"));
        QVERIFY(!app.hasOpenConfiguration());
        QVERIFY(app.configurationDir.isEmpty());
        QVERIFY(!app.updateCheckWanted());
        QVERIFY(app.window.readBack);
        QCOMPARE(app.window.updateOption, 0);
        QVERIFY(app.window.rowClipboard.isEmpty());
        QCOMPARE(app.texts.size(), TextTable::Size); // the whole table
        // Text 9 is the label shown when no configuration is open; its trailing blank is part of
        // the expected text.
        QCOMPARE(app.texts.text(9), QStringLiteral("None Configuration Opened "));
        QVERIFY(!QFileInfo::exists(program.filePath(QStringLiteral("Mendrel.xml"))));

        // Closing writes the defaults.
        app.saveSettings();
        const AppSettings written =
            readSettingsFile(program.filePath(QStringLiteral("Mendrel.xml")));
        QCOMPARE(written, AppSettings());
    }

    // onDisk decides what sits at PROJECTS/name before start-up; open is whether startUp should
    // then treat that name as an open configuration.
    void rememberedConfiguration_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("onDisk"); // "dir", "file" or "none"
        QTest::addColumn<bool>("open");
        QTest::newRow("present") << "Plant A"
                                 << "dir" << true;
        QTest::newRow("vanished") << "Plant A"
                                  << "none" << false;
        QTest::newRow("a file of that name") << "Plant A"
                                             << "file" << false;
        QTest::newRow("nothing remembered") << ""
                                            << "none" << false;
        // A hand-edited name that reaches outside PROJECTS opens nothing, though the folder exists.
        QTest::newRow("outside PROJECTS") << "../MASTER"
                                          << "dir" << false;
        // "." resolves to PROJECTS itself, an existing directory that is still not a configuration
        // inside it.
        QTest::newRow("PROJECTS itself") << "."
                                         << "dir" << false;
    }
    void rememberedConfiguration() {
        QFETCH(QString, name);
        QFETCH(QString, onDisk);
        QFETCH(bool, open);
        QTemporaryDir dir;
        const QDir program(dir.path());
        writeTestFile(program.filePath(QStringLiteral("Mendrel.xml")),
                      settingsFile(name, "English", "00"));
        // For the empty name this is PROJECTS/ itself; that row uses "none", so nothing is created
        // here beforehand.
        const QString configDir = program.filePath(QStringLiteral("PROJECTS/") + name);
        // mkpath also creates PROJECTS, and for "../MASTER" it creates MASTER, so startUp finds
        // those folders already there.
        if (onDisk == QLatin1String("dir")) QVERIFY(QDir().mkpath(configDir));
        if (onDisk == QLatin1String("file")) writeTestFile(configDir, "not a configuration");

        AppState app;
        app.startUp(dir.path());
        // The name is kept even when its directory has vanished: the labels show it and it
        // is written back at exit.
        QCOMPARE(app.settings.activeConfiguration, name);
        QCOMPARE(app.settings.lastIpAddress, QStringLiteral("10.1.2.3"));
        QCOMPARE(app.hasOpenConfiguration(), open);
        if (open) {
            // Canonical paths are compared so that the check does not depend on how
            // configurationDir spells the path.
            QCOMPARE(QFileInfo(app.configurationDir).canonicalFilePath(),
                     QFileInfo(configDir).canonicalFilePath());
            // Every configuration file path is derived from configurationDir, so these three only
            // hold once a configuration is open.
            QCOMPARE(app.configurationFiles.parGen,
                     QDir(app.configurationDir).filePath(QStringLiteral("ParGen.xml")));
            QCOMPARE(app.configurationFiles.mqttSetTopic,
                     QDir(app.configurationDir).filePath(QStringLiteral("MQTT_Set_Topic.xml")));
            QCOMPARE(app.configurationFiles.binDir,
                     QDir(app.configurationDir).filePath(QStringLiteral("bin")));
        } else {
            QVERIFY(app.configurationDir.isEmpty());
        }

        // Even an unopened name, such as "../MASTER", is written back unchanged.
        app.saveSettings();
        QCOMPARE(
            readSettingsFile(program.filePath(QStringLiteral("Mendrel.xml"))).activeConfiguration,
            name);
    }

    // The language file holds "STRn = text" lines; the blanks around "=" are not part of the text,
    // as the expected "Information (de)" shows.
    void languageAndTimerFromTheSettings() {
        QTemporaryDir dir;
        const QDir program(dir.path());
        writeTestFile(program.filePath(QStringLiteral("Mendrel.xml")),
                      settingsFile("", "Deutsch", "11"));
        writeTestFile(program.filePath(QStringLiteral("LANGUAGE/Deutsch.lng")),
                      "STR12 = Information (de)\n");
        AppState app;
        app.startUp(dir.path());
        QCOMPARE(app.settings.language, QStringLiteral("Deutsch"));
        QCOMPARE(app.texts.text(12), QStringLiteral("Information (de)"));
        QVERIFY(app.updateCheckWanted());
    }

    // No LANGUAGE/Klingon.lng exists, so the language setting itself is reset to English and text
    // 12 keeps its English default.
    void missingLanguageFallsBackToEnglish() {
        QTemporaryDir dir;
        const QDir program(dir.path());
        writeTestFile(program.filePath(QStringLiteral("Mendrel.xml")),
                      settingsFile("", "Klingon", "10"));
        AppState app;
        app.startUp(dir.path());
        QCOMPARE(app.settings.language, QStringLiteral("English"));
        QCOMPARE(app.texts.text(12), QStringLiteral("Information"));
        QVERIFY(!app.updateCheckWanted());
    }

    // The file is cut off inside lastproj. Start-up still succeeds, and no part of the file is
    // taken: every setting equals the default.
    void malformedSettingsStillStart() {
        QTemporaryDir dir;
        const QDir program(dir.path());
        writeTestFile(program.filePath(QStringLiteral("Mendrel.xml")), "<Conf_Settings><lastproj>");
        AppState app;
        app.startUp(dir.path());
        QCOMPARE(app.settings, AppSettings());
        QCOMPARE(app.texts.size(), TextTable::Size); // the whole table
        QVERIFY(!app.hasOpenConfiguration());
    }

    // A second start-up (as a test or the command-line tool may run) begins afresh.
    void startUpResetsTheRunTimeState() {
        // The new directory has no settings file, so every field set below must come back to its
        // start value, including the remembered configuration name.
        QTemporaryDir dir;
        AppState app;
        app.window.updateOption = 2;
        app.window.readBack = false;
        app.window.rowClipboard = QStringList{QStringLiteral("a")};
        app.configurationDir = QStringLiteral("/somewhere");
        app.settings.activeConfiguration = QStringLiteral("Old");
        app.startUp(dir.path());
        QCOMPARE(app.window.updateOption, 0);
        QVERIFY(app.window.readBack);
        QVERIFY(app.window.rowClipboard.isEmpty());
        QVERIFY(app.configurationDir.isEmpty());
        QVERIFY(app.settings.activeConfiguration.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestStartup)
#include "test_startup.moc"
