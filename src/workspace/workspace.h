#pragma once

#include <QString>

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
    QString updaterProgram() const; // Ethernet_Update.exe on Windows, Ethernet_Update elsewhere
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
