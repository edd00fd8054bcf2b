#include "manage/configuration_management.h"

#include "common/app_error.h"
#include "common/atomic_file.h"
#include "common/file_names.h"
#include "texts/text_table.h"
#include "workspace/configurations.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

// Shared messages of configuration management.
constexpr int TextNoSuchConfiguration = 1150; // "%1": the configuration's folder
constexpr int TextOpenCannotBeDeleted = 1151;
constexpr int TextNotCopied = 1152; // "%1" the configuration, "%2" the reason
constexpr int TextNotTrashed = 1153;
constexpr int TextNotRenamed = 1154;
constexpr int TextHoldsLink = 1155; // "%1" the configuration, "%2" the entry

QString shown(const QString& path) {
    return QDir::toNativeSeparators(path);
}

void requireConfiguration(const QString& dir, const TextTable& texts) {
    const QFileInfo info(dir);
    if (!info.isDir() || info.isSymLink())
        throw AppError(texts.text(TextNoSuchConfiguration).arg(shown(dir)));
}

// Everything under sourceDir but bin/, folders first, with links refused: a link would
// copy something from outside the configuration. The copy is its owner's only (files 0600,
// folders 0700): ParGen.xml and the certificates hold the configuration's secrets.
void copyTree(const QString& sourceDir, const QString& targetDir, const TextTable& texts) {
    const QDir source(sourceDir);
    QDirIterator it(sourceDir,
                    QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    const QString imagesDir = QStringLiteral("bin");
    while (it.hasNext()) {
        const QFileInfo entry(it.next());
        const QString relative = source.relativeFilePath(entry.filePath());
        if (relative == imagesDir || relative.startsWith(imagesDir + QLatin1Char('/'))) continue;
        if (entry.isSymLink() || (!entry.isDir() && !entry.isFile()))
            throw AppError(texts.text(TextHoldsLink).arg(shown(sourceDir), relative));
        const QString target = QDir(targetDir).filePath(relative);
        if (entry.isDir()) {
            if (!makeOwnerOnlyFolder(target))
                throw AppError(texts.text(TextNotCopied).arg(shown(sourceDir), shown(target)));
        } else {
            writeFileAtomically(target, readWholeFile(entry.filePath()), FileAccess::OwnerOnly);
        }
    }
    if (!makeOwnerOnlyFolder(QDir(targetDir).filePath(imagesDir)))
        throw AppError(texts.text(TextNotCopied).arg(shown(sourceDir), shown(targetDir)));
}

// QFile::moveToTrash, guarded: Qt 6.4 on freedesktop systems cannot make the trash when the
// user's data folder is missing, and then moves the folder into "files" of the current
// working directory while reporting success. The data folder is made first, and a relative
// place in the trash is taken back as a failure.
void moveToTrashOrThrow(const QString& dir, const QString& name, const TextTable& texts) {
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
    QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
#endif
    QString inTrash;
    if (!QFile::moveToTrash(dir, &inTrash)) throw AppError(texts.text(TextNotTrashed).arg(name));
    if (QFileInfo(inTrash).isRelative()) {
        QDir().rename(inTrash, dir);
        QFile::remove(QStringLiteral("info/%1.trashinfo").arg(QFileInfo(inTrash).fileName()));
        throw AppError(texts.text(TextNotTrashed).arg(name));
    }
}

} // namespace

void checkNewConfigurationName(const QString& parentDir, const QString& name,
                               const TextTable& texts) {
    CreateConfigurationResult refusal = CreateConfigurationResult::Created;
    if (name.isEmpty())
        refusal = CreateConfigurationResult::EmptyName;
    else if (leavesProjectsDir(name))
        refusal = CreateConfigurationResult::InvalidName;
    else if (QFileInfo::exists(QDir(parentDir).filePath(name)) ||
             QFileInfo(QDir(parentDir).filePath(name)).isSymLink())
        refusal = CreateConfigurationResult::AlreadyExists;
    if (refusal != CreateConfigurationResult::Created)
        throw AppError(texts.text(refusalText(refusal)));
}

void duplicateConfiguration(const QString& sourceDir, const QString& parentDir,
                            const QString& newName, const TextTable& texts) {
    requireConfiguration(sourceDir, texts);
    checkNewConfigurationName(parentDir, newName, texts);
    // Hidden and beside the target, so that the final rename stays on one file system
    // and the open dialog never lists a copy in progress.
    QTemporaryDir staging(QDir(parentDir).filePath(QStringLiteral(".copy-XXXXXX")));
    if (!staging.isValid())
        throw AppError(texts.text(TextNotCopied).arg(shown(sourceDir), staging.errorString()));
    // The staging folder stays its owner's only (0700): it becomes the copy, which holds the
    // configuration's secrets.
    copyTree(sourceDir, staging.path(), texts);
    const QString target = QDir(parentDir).filePath(newName);
    checkNewConfigurationName(parentDir, newName, texts); // taken while we copied?
    if (!QDir().rename(staging.path(), target))
        throw AppError(texts.text(TextNotCopied).arg(shown(sourceDir), shown(target)));
    staging.setAutoRemove(false);
}

QString renameConfiguration(const QString& dir, const QString& newName, const TextTable& texts) {
    requireConfiguration(dir, texts);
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
    if (!QDir().rename(cleanDir, target))
        throw AppError(texts.text(TextNotRenamed).arg(shown(cleanDir)));
    return target;
}

void deleteConfiguration(const QString& projectsDir, const QString& name, const QString& openName,
                         const TextTable& texts) {
    if (!isBareFileName(name)) throw AppError(texts.text(TextNoSuchConfiguration).arg(name));
    const QString dir = QDir(projectsDir).filePath(name);
    requireConfiguration(dir, texts);
    if (!openName.isEmpty() && name.compare(openName, Qt::CaseInsensitive) == 0)
        throw AppError(texts.text(TextOpenCannotBeDeleted).arg(name));
    moveToTrashOrThrow(dir, name, texts);
}
