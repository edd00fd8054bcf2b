#pragma once

#include <QString>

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

// The places the program owns beside its executable. Paths carry no trailing separator.
struct Workspace {
    QString programDir;
    QString masterDir;
    QString projectsDir;
    QString languageDir;

    static Workspace at(const QString& programDir);
    // Creates MASTER, PROJECTS and LANGUAGE (one level each) when missing; results ignored.
    void createDirectories() const;

    QString settingsFile() const;   // Mendrel.xml
    QString updateScript() const;   // Ethernet_Update.xml
    QString updaterProgram() const; // updaterFileName(), beside the program
    QString firmwareFile() const;   // MASTER/Sim40283.sim
};

// The per-configuration paths, derived from ProjectDir without checking that they exist.
struct ProjectFiles {
    QString parGen;          // ParGen.xml
    QString mqttSetTopic;    // MQTT_Set_Topic.xml
    QString binDir;          // bin
    QString certificatesDir; // Certificates
    QString bank1;           // bin/bank1.bin
    QString bank2;           // bin/bank2.bin

    static ProjectFiles of(const QString& projectDir);
};
