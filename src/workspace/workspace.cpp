/*
 * Derives every path of a workspace from its folders. at() lays MASTER, PROJECTS and LANGUAGE
 * under one data folder; installed() adds the executable folder and the read-only shipped folder.
 * The lookups fall back from the user's data folder to the shipped one only when shippedDir is
 * set. Every path goes through cleanPath, so doubled separators and "." segments disappear.
 */
#include "workspace/workspace.h"

#include <QDir>
#include <QFileInfo>

namespace {
// Cleaning after the join removes a doubled separator, so join("/a/", "b") and join("/a", "b")
// both give "/a/b". A name with a subfolder such as "bin/bank1.bin" passes through unchanged.
QString join(const QString& dir, const QString& name) {
    return QDir::cleanPath(dir + QLatin1Char('/') + name);
}
const QString FirmwareName = QStringLiteral("Sim40283.sim");
} // namespace

Workspace Workspace::at(const QString& dir) {
    const QString clean = QDir::cleanPath(dir);
    // The values follow the field order: programDir and dataDir both take the folder, and
    // shippedDir stays empty, which is what makes portable() true.
    return {
        clean,    clean, join(clean, "MASTER"), join(clean, "PROJECTS"), join(clean, "LANGUAGE"),
        QString()};
}

Workspace Workspace::installed(const QString& programDir, const QString& dataDir,
                               const QString& shippedDir) {
    Workspace w = at(dataDir);
    w.programDir = QDir::cleanPath(programDir);
    w.shippedDir = QDir::cleanPath(shippedDir);
    return w;
}

void Workspace::createDirectories() const {
    // mkdir makes one level only, so when dataDir itself is missing none of the three is created.
    for (const QString& dir : {masterDir, configurationsDir, languageDir})
        if (!QDir(dir).exists()) QDir().mkdir(dir);
}

QString Workspace::settingsFile() const {
    return join(dataDir, "Mendrel.xml");
}
QString Workspace::updateScript() const {
    return join(dataDir, "Ethernet_Update.xml");
}
QString Workspace::firmwareFile() const {
    const QString own = join(masterDir, FirmwareName);
    // Installed without the user's copy, the shipped copy is taken if it exists; otherwise the
    // user's path is returned even though nothing is there.
    if (portable() || QFileInfo::exists(own)) return own;
    const QString shipped = join(shippedDir, QStringLiteral("MASTER/") + FirmwareName);
    return QFileInfo::exists(shipped) ? shipped : own;
}

QStringList Workspace::languageDirs() const {
    if (portable()) return {languageDir};
    return {languageDir, join(shippedDir, "LANGUAGE")};
}

QString Workspace::languageDirFor(const QString& language) const {
    const QStringList dirs = languageDirs();
    // The requested language is looked for in every folder before English is tried, so a shipped
    // <language>.lng beats the user's English.lng.
    for (const QString& name : {language, QStringLiteral("English")})
        for (const QString& dir : dirs)
            if (QFileInfo::exists(join(dir, name + QStringLiteral(".lng")))) return dir;
    return languageDir;
}

QString updaterFileName(FileSystemKind system) {
    return system == FileSystemKind::Windows ? QStringLiteral("Ethernet_Update.exe")
                                             : QStringLiteral("Ethernet_Update");
}

QString Workspace::updaterProgram() const {
    return join(dataDir, updaterFileName());
}

ConfigurationFiles ConfigurationFiles::of(const QString& configurationDir) {
    // An empty folder gives empty paths; joining would otherwise root them at "/", as in
    // "/ParGen.xml".
    if (configurationDir.isEmpty()) return {};
    return {join(configurationDir, "ParGen.xml"),    join(configurationDir, "MQTT_Set_Topic.xml"),
            join(configurationDir, "bin"),           join(configurationDir, "Certificates"),
            join(configurationDir, "bin/bank1.bin"), join(configurationDir, "bin/bank2.bin")};
}
