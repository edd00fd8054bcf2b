#pragma once

#include <QString>
#include <QStringList>

// Which system's file names apply; ThisSystem is the one the program is built for.
enum class FileSystemKind { Windows, Other };
#ifdef Q_OS_WIN
inline constexpr FileSystemKind ThisSystem = FileSystemKind::Windows;
#else
inline constexpr FileSystemKind ThisSystem = FileSystemKind::Other;
#endif

// The external updater's file name: Ethernet_Update.exe on Windows; elsewhere the same name
// without the extension, for a stand-in of it.
QString updaterFileName(FileSystemKind system = ThisSystem);

// The places the program owns. Portable, every one lies beside the executable (dataDir is
// programDir); installed, the data folder is the user's own and the shipped firmware and
// language files come from the read-only shippedDir (data_folder.h decides which). The
// updater reads its script from its own folder, so both lie in the data folder, the one
// folder the user may always write. Paths carry no trailing separator.
struct Workspace {
    QString programDir;        // the executable's folder
    QString dataDir;           // Mendrel.xml, the update script and the updater
    QString masterDir;         // dataDir/MASTER: firmware the user adds
    QString configurationsDir; // dataDir/PROJECTS
    QString languageDir;       // dataDir/LANGUAGE: translations the user adds
    QString shippedDir;        // <prefix>/share/qs40283 when installed, "" when portable

    // Portable: everything in dir.
    static Workspace at(const QString& dir);
    // Installed: the user's data folder beside the read-only shipped folder.
    static Workspace installed(const QString& programDir, const QString& dataDir,
                               const QString& shippedDir);
    bool portable() const { return shippedDir.isEmpty(); }

    // Creates MASTER, PROJECTS and LANGUAGE (one level each) when missing; results ignored.
    void createDirectories() const;

    QString settingsFile() const;   // Mendrel.xml
    QString updateScript() const;   // Ethernet_Update.xml
    QString updaterProgram() const; // updaterFileName(), in the data folder
    // MASTER/Sim40283.sim of the data folder; installed, the shipped one when the user's
    // MASTER lacks it.
    QString firmwareFile() const;

    // Where language files are looked for, the user's LANGUAGE first.
    QStringList languageDirs() const;
    // The folder that holds <language>.lng (the user's first); else the one that holds
    // English.lng; else languageDir.
    QString languageDirFor(const QString& language) const;
};

// The per-configuration paths, derived from ProjectDir without checking that they exist.
struct ConfigurationFiles {
    QString parGen;          // ParGen.xml
    QString mqttSetTopic;    // MQTT_Set_Topic.xml
    QString binDir;          // bin
    QString certificatesDir; // Certificates
    QString bank1;           // bin/bank1.bin
    QString bank2;           // bin/bank2.bin

    static ConfigurationFiles of(const QString& configurationDir);
};
