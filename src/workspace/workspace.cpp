#include "workspace/workspace.h"

#include <QDir>

namespace {
QString join(const QString& dir, const QString& name) {
    return QDir::cleanPath(dir + QLatin1Char('/') + name);
}
} // namespace

Workspace Workspace::at(const QString& programDir) {
    const QString dir = QDir::cleanPath(programDir);
    return {dir, join(dir, "MASTER"), join(dir, "PROJECTS"), join(dir, "LANGUAGE")};
}

void Workspace::createDirectories() const {
    for (const QString& dir : {masterDir, projectsDir, languageDir})
        if (!QDir(dir).exists()) QDir().mkdir(dir);
}

QString Workspace::settingsFile() const {
    return join(programDir, "Mendrel.xml");
}
QString Workspace::updateScript() const {
    return join(programDir, "Ethernet_Update.xml");
}
QString Workspace::firmwareFile() const {
    return join(masterDir, "Sim40283.sim");
}

QString updaterFileName(FileSystemKind system) {
    return system == FileSystemKind::Windows ? QStringLiteral("Ethernet_Update.exe")
                                             : QStringLiteral("Ethernet_Update");
}

QString Workspace::updaterProgram() const {
    return join(programDir, updaterFileName());
}

ProjectFiles ProjectFiles::of(const QString& projectDir) {
    if (projectDir.isEmpty()) return {};
    return {join(projectDir, "ParGen.xml"),    join(projectDir, "MQTT_Set_Topic.xml"),
            join(projectDir, "bin"),           join(projectDir, "Certificates"),
            join(projectDir, "bin/bank1.bin"), join(projectDir, "bin/bank2.bin")};
}
