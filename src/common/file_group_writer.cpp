#include "common/file_group_writer.h"
#include "common/text_index.h"

#include "common/app_error.h"
#include "common/crash_point.h"
#include "common/durable_io.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

#ifdef Q_OS_LINUX
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace DurableIo;

namespace {

QStringList namesOf(const QList<FileToWrite>& files) {
    QStringList names;
    for (const FileToWrite& file : files)
        names.append(file.name);
    return names;
}

QString inside(const QString& folder, const QString& name) {
    return folder + QLatin1Char('/') + name;
}

// Every file first in a temporary beside its target, then one rename after the other.
void renameOneByOne(const QString& folder, const QList<FileToWrite>& files, FileAccess access) {
    narrowFolder(folder, access);
    QStringList temporaries;
    try {
        for (const FileToWrite& file : files) {
            const QString target = inside(folder, file.name);
            temporaries.append(writeTemporary(folder, target, file.data, target, access));
        }
        for (qsizetype i = 0; i < files.size(); ++i) {
            renameOver(temporaries.at(i), inside(folder, files.at(i).name));
            temporaries[i].clear();
        }
    } catch (const AppError&) {
        for (const QString& temporary : temporaries)
            if (!temporary.isEmpty()) removeQuietly(temporary);
        throw;
    }
    confirmPlaced(folder, inside(folder, files.last().name));
}

#ifdef Q_OS_LINUX

int exchange(const QString& a, const QString& b) {
    const int result = ::renameat2(AT_FDCWD, QFile::encodeName(a).constData(), AT_FDCWD,
                                   QFile::encodeName(b).constData(), RENAME_EXCHANGE);
    return result == 0 ? 0 : errno;
}

bool isPlainFile(const QString& path) {
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

// The new folder: the files, and hard links to the plain files the folder holds beside them.
// Returns the entries that could not be linked (folders, or a file system without links):
// those are moved across after the exchange.
QStringList prepareFolder(const QString& folder, const QString& fresh,
                          const QList<FileToWrite>& files, FileAccess access) {
    // Errors name the first file: it is what cannot be written.
    makeFolder(fresh, inside(folder, files.first().name), access);
    // The new folder keeps the old one's mode; a folder of secrets never gets wider than 0700.
    const mode_t keep = access == FileAccess::OwnerOnly ? 0700 : 07777;
    struct stat old;
    if (::stat(QFile::encodeName(folder).constData(), &old) == 0)
        ::chmod(QFile::encodeName(fresh).constData(), old.st_mode & keep);
    writeNewFiles(fresh, files, folder, access);
    QStringList toMove;
    const QStringList names = namesOf(files);
    const QStringList entries = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden |
                                                       QDir::System | QDir::NoDotAndDotDot);
    for (const QString& name : entries) {
        if (names.contains(name)) continue;
        const QString entry = inside(folder, name);
        if (!isPlainFile(entry) || ::link(QFile::encodeName(entry).constData(),
                                          QFile::encodeName(inside(fresh, name)).constData()) != 0)
            toMove.append(name);
        else
            passCrashPoint();
    }
    syncFolder(fresh);
    return toMove;
}

// True when the files are in place; false when the file system cannot exchange folders.
bool exchangeFolder(const QString& folder, const QList<FileToWrite>& files, FileAccess access) {
    const QFileInfo info(folder);
    const QString parent = info.absolutePath();
    const QString fresh = inside(parent, newTemporaryName(info.fileName()));
    QStringList toMove;
    try {
        toMove = prepareFolder(folder, fresh, files, access);
    } catch (const AppError&) {
        removeTreeQuietly(fresh);
        throw;
    }
    const int error = exchange(fresh, folder);
    if (error == EINVAL || error == ENOSYS || error == EOPNOTSUPP) {
        removeTreeQuietly(fresh);
        return false;
    }
    if (error != 0) {
        removeTreeQuietly(fresh);
        throw AppError::inFile(inside(folder, files.first().name), TextCannotBeWritten,
                               {reasonOf(error)});
    }
    passCrashPoint();
    // fresh now holds the old folder's entries; the new files are in place whatever the sync
    // says, so the rest is moved across before a failed sync is told.
    const int syncError = folderSyncError(parent);
    if (syncError == 0) passCrashPoint();
    for (const QString& name : toMove) {
        QFile::rename(inside(fresh, name), inside(folder, name));
        passCrashPoint();
    }
    removeTreeQuietly(fresh);
    if (syncError != 0)
        throw AppError::inFile(inside(folder, files.first().name), TextPlacedNotConfirmed,
                               {reasonOf(syncError)});
    return true;
}

#endif

} // namespace

void writeFilesTogether(const QString& folder, const QList<FileToWrite>& files, FileAccess access) {
    const QFileInfo info(folder);
    const QString parent = info.absolutePath();
    refuseLink(folder);
    if (info.exists() && !info.isDir()) throw AppError::inFile(folder, TextCannotWriteNotDirectory);
    for (const FileToWrite& file : files)
        checkReplaceable(inside(folder, file.name));

    removeStaleFolders(folder, namesOf(files));
    if (!info.exists()) {
        // A new folder appears complete under its name, or not at all.
        const QString fresh = inside(parent, newTemporaryName(info.fileName()));
        makeFolder(fresh, folder, access);
        try {
            writeNewFiles(fresh, files, folder, access);
            syncFolder(fresh);
            renameOver(fresh, folder);
        } catch (const AppError&) {
            removeTreeQuietly(fresh);
            throw;
        }
        confirmPlaced(parent, folder);
        return;
    }
    removeStaleTemporaries(folder);
#ifdef Q_OS_LINUX
    if (exchangeFolder(folder, files, access)) return;
#endif
    renameOneByOne(folder, files, access);
}
