#include "workspace/data_folder.h"

#include "common/durable_io.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <filesystem>
#include <system_error>

// Set by the build: the share folder relative to the program folder once installed.
#ifndef QS_SHIPPED_RELATIVE
#define QS_SHIPPED_RELATIVE "../share/qs40283"
#endif

namespace {

QString lowerFirst(QString text) {
    if (!text.isEmpty()) text[0] = text.at(0).toLower();
    return text;
}

FolderProblem problem(const QString& folder, const QString& reason) {
    return {QDir::toNativeSeparators(folder), lowerFirst(reason)};
}

// The folder's name as the file system takes it (the file name encoding, wide on Windows).
std::filesystem::path fileSystemPath(const QString& path) {
#ifdef Q_OS_WIN
    return std::filesystem::path(path.toStdWString());
#else
    return std::filesystem::path(QFile::encodeName(path).toStdString());
#endif
}

} // namespace

bool runsPortable(const QString& programDir) {
    const QDir dir(programDir);
    if (QFileInfo::exists(dir.filePath(PortableMarkerName)) ||
        QFileInfo::exists(dir.filePath(QStringLiteral("Mendrel.xml"))))
        return true;
    // A folder laid out the old way holds its firmware and language folders beside the
    // program even before its first configuration; an installation never does.
    for (const char* folder : {"PROJECTS", "MASTER", "LANGUAGE"})
        if (QFileInfo(dir.filePath(QLatin1String(folder))).isDir()) return true;
    return false;
}

QString userDataDir() {
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return QDir::cleanPath(base + QStringLiteral("/qs40283"));
}

QString shippedDirOf(const QString& programDir) {
    return QDir::cleanPath(QDir(programDir).filePath(QStringLiteral(QS_SHIPPED_RELATIVE)));
}

Workspace workspaceFor(const QString& programDir, const QString& dataDirOption) {
    const bool portable = runsPortable(programDir);
    // A portable folder (a build, a USB stick) ships its languages and firmware beside the
    // program, and so does it when another data folder is named.
    if (!dataDirOption.isEmpty())
        return Workspace::installed(programDir, QDir(dataDirOption).absolutePath(),
                                    portable ? QDir::cleanPath(programDir)
                                             : shippedDirOf(programDir));
    if (portable) return Workspace::at(programDir);
    return Workspace::installed(programDir, userDataDir(), shippedDirOf(programDir));
}

FolderProblem folderWriteProblem(const QString& folder) {
    // Named as the safe writer names its temporaries, so one left by a killed run is removed
    // by the next write in that folder.
    QFile probe(QDir(folder).filePath(DurableIo::newTemporaryName(QStringLiteral("write-test"))));
    if (!probe.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return problem(folder, probe.errorString());
    probe.close();
    probe.remove();
    return {};
}

FolderProblem prepareDataFolder(const Workspace& workspace) {
    std::error_code error;
    std::filesystem::create_directories(fileSystemPath(workspace.dataDir), error);
    if (error && !QFileInfo(workspace.dataDir).isDir())
        return problem(workspace.dataDir, QString::fromLocal8Bit(error.message()));
    workspace.createDirectories();
    for (const QString& folder : {workspace.dataDir, workspace.configurationsDir}) {
        if (!QFileInfo(folder).isDir())
            return problem(folder, QStringLiteral("the folder cannot be created"));
        if (const FolderProblem p = folderWriteProblem(folder); !p.none()) return p;
    }
    return {};
}
