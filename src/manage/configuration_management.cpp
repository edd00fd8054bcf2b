#include "manage/configuration_management.h"

#include "common/app_error.h"
#include "common/atomic_file.h"
#include "common/durable_io.h"
#include "common/file_names.h"
#include "common/text_index.h"
#include "texts/text_table.h"
#include "workspace/configuration_lock.h"
#include "workspace/configuration_staging.h"
#include "workspace/configurations.h"
#include "workspace/handover_record.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

namespace {

QString shown(const QString& path) {
    return QDir::toNativeSeparators(path);
}

void requireConfiguration(const QString& dir) {
    const QFileInfo info(dir);
    if (!info.isDir() || info.isSymLink()) throw AppError(TextNoSuchConfiguration, {shown(dir)});
}

// A configuration that is read, not moved, may be reached through a link (it was named by
// the user); its files inside are not. Gives the folder it leads to.
QString configurationToRead(const QString& dir) {
    const QString resolved = QFileInfo(dir).canonicalFilePath();
    if (resolved.isEmpty() || !QFileInfo(resolved).isDir())
        throw AppError(TextNoSuchConfiguration, {shown(dir)});
    return resolved;
}

// The working files of this program's writers: the lock, a killed writer's temporaries (files
// and folders, the image folder a compile was exchanging among them) and a staging mark.
bool isWorkingFile(const QString& name) {
    static const QRegularExpression temporary(QStringLiteral("^\\..+\\.qs40283-\\d+-"));
    return name == QLatin1String(ConfigurationLock::FileName) ||
           name == DurableIo::StagingMarkerName || temporary.match(name).hasMatch();
}

// What a copy leaves out (relative to the configuration's folder), with all it holds: the
// images (bin/ is made empty), the hand-over record (of this configuration's device, not the
// copy's) and the writers' working files.
bool staysOutOfCopies(const QString& relative) {
    return relative == QLatin1String("bin") || relative == QLatin1String(HandoverRecordFileName) ||
           isWorkingFile(QFileInfo(relative).fileName());
}

// Copies the folder relative (empty: the whole configuration) of sourceDir into targetDir,
// folders first, with links refused: a link would copy something from outside the
// configuration. The copy is its owner's only (files 0600, folders 0700): ParGen.xml and the
// certificates hold the configuration's secrets.
void copyFolder(const QString& sourceDir, const QString& relative, const QString& targetDir,
                const TextTable& texts) {
    const QDir source(sourceDir);
    const QFileInfoList entries =
        QDir(source.filePath(relative))
            .entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                           QDir::Name);
    for (const QFileInfo& entry : entries) {
        const QString entryRelative = source.relativeFilePath(entry.filePath());
        if (staysOutOfCopies(entryRelative)) continue;
        if (entry.isSymLink() || (!entry.isDir() && !entry.isFile()))
            throw AppError(TextHoldsLink, {shown(sourceDir), entryRelative});
        const QString target = QDir(targetDir).filePath(entryRelative);
        if (entry.isDir()) {
            if (!makeOwnerOnlyFolder(target))
                throw AppError(TextNotCopied, {shown(sourceDir), shown(target)});
            copyFolder(sourceDir, entryRelative, targetDir, texts);
        } else {
            writeFileAtomically(target, readWholeFile(entry.filePath()), FileAccess::OwnerOnly);
        }
    }
}

void copyTree(const QString& sourceDir, const QString& targetDir, const TextTable& texts) {
    copyFolder(sourceDir, QString(), targetDir, texts);
    if (!makeOwnerOnlyFolder(QDir(targetDir).filePath(QStringLiteral("bin"))))
        throw AppError(TextNotCopied, {shown(sourceDir), shown(targetDir)});
}

// A copy made inside the configuration it copies would copy itself.
void refuseCopyInsideItself(const QString& source, const QString& sourceDir,
                            const QString& parentDir, const TextTable& texts) {
    const QString parent = QFileInfo(parentDir).canonicalFilePath();
    if (parent == source || parent.startsWith(source + QLatin1Char('/')))
        throw AppError(TextNotCopied, {shown(sourceDir), texts.text(TextCopyInsideItself)});
}

// QFile::moveToTrash, guarded: Qt 6.4 on freedesktop systems cannot make the trash when the
// user's data folder is missing, and then moves the folder into "files" of the current
// working directory while reporting success. The data folder is made first, and a relative
// place in the trash is taken back as a failure.
void moveToTrashOrThrow(const QString& dir, const QString& name) {
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
    QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
#endif
    QString inTrash;
    // Not while another writer uses the folder; the lock file goes with it and is removed.
    ConfigurationLock lock(dir);
#ifdef Q_OS_WIN
    lock.releaseAfterFolderMoved(dir); // Windows moves no folder holding an open file
#endif
    if (!QFile::moveToTrash(dir, &inTrash)) throw AppError(TextNotTrashed, {name});
    lock.releaseAfterFolderMoved(inTrash);
    if (QFileInfo(inTrash).isRelative()) {
        QDir().rename(inTrash, dir);
        QFile::remove(QStringLiteral("info/%1.trashinfo").arg(QFileInfo(inTrash).fileName()));
        throw AppError(TextNotTrashed, {name});
    }
}

} // namespace

void duplicateConfiguration(const QString& sourceDir, const QString& parentDir,
                            const QString& newName, const TextTable& texts) {
    const QString source = configurationToRead(sourceDir);
    refuseCopyInsideItself(source, sourceDir, parentDir, texts);
    ConfigurationStaging staging(parentDir, newName, texts, TextNotCopied, shown(sourceDir));
    {
        // No writer changes the source while it is read.
        const ConfigurationLock sourceLock(source);
        staging.write([&] {
            DurableIo::narrowFolder(staging.path(), FileAccess::OwnerOnly);
            copyTree(source, staging.path(), texts);
        });
    }
    staging.commit();
}

QString renameConfiguration(const QString& dir, const QString& newName, const TextTable& texts) {
    requireConfiguration(dir);
    const QString cleanDir = QDir::cleanPath(QFileInfo(dir).absoluteFilePath());
    const QString parentDir = QFileInfo(cleanDir).path();
    const QString oldName = QFileInfo(cleanDir).fileName();
    const QString target = QDir(parentDir).filePath(newName);
    // A change of letter case alone renames in place on a file system that ignores case.
    const bool sameFolder =
        !newName.isEmpty() && oldName != newName &&
        oldName.compare(newName, Qt::CaseInsensitive) == 0 && QFileInfo(target).exists() &&
        QFileInfo(target).canonicalFilePath() == QFileInfo(cleanDir).canonicalFilePath();
    if (!sameFolder) checkNewConfigurationName(parentDir, newName, texts);
    // Not while another writer (an update handing the images to the updater) uses the folder.
    ConfigurationLock lock(cleanDir);
#ifdef Q_OS_WIN
    // Windows moves no folder while a file in it is open: the lock goes just before.
    lock.releaseAfterFolderMoved(cleanDir);
#endif
    renameConfigurationFolder(cleanDir, target, TextNotRenamedBecause, shown(cleanDir));
    lock.releaseAfterFolderMoved(target);
    return target;
}

void deleteConfiguration(const QString& configurationsDir, const QString& name,
                         const QString& openName) {
    if (!isBareFileName(name)) throw AppError(TextNoSuchConfiguration, {name});
    const QString dir = QDir(configurationsDir).filePath(name);
    requireConfiguration(dir);
    if (!openName.isEmpty() && name.compare(openName, Qt::CaseInsensitive) == 0)
        throw AppError(TextOpenCannotBeDeleted, {name});
    moveToTrashOrThrow(dir, name);
}
