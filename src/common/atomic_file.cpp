#include "common/atomic_file.h"

#include "common/app_error.h"
#include "common/durable_io.h"

#include <QFileInfo>

void writeFileAtomically(const QString& path, const QByteArray& data, FileAccess access) {
    const QFileInfo target(path);
    const QString folder = target.absolutePath();
    DurableIo::checkReplaceable(path);
    DurableIo::removeStaleTemporaries(folder);
    // QSaveFile is not used: on a full disk it renamed a cut-off temporary into place and
    // reported success, and it never syncs the folder.
    const QString temporary = DurableIo::writeTemporary(folder, path, data, path, access);
    try {
        DurableIo::renameOver(temporary, path);
    } catch (const AppError&) {
        DurableIo::removeQuietly(temporary);
        throw;
    }
    DurableIo::confirmPlaced(folder, path);
}

bool makeOwnerOnlyFolder(const QString& path) {
    try {
        DurableIo::makeFolder(path, path, FileAccess::OwnerOnly);
        return true;
    } catch (const AppError&) {
        // Already there (narrowed below), or not to be made: the caller names it in its words.
    }
    const QFileInfo info(path);
    if (info.isSymLink() || !info.isDir()) return false;
    DurableIo::narrowFolder(path, FileAccess::OwnerOnly);
    return true;
}

void refuseSymbolicLink(const QString& path) {
    DurableIo::refuseLink(path);
}
