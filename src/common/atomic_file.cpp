#include "common/atomic_file.h"

#include "common/app_error.h"
#include "common/durable_io.h"

#include <QFileInfo>

void writeFileAtomically(const QString& path, const QByteArray& data) {
    const QFileInfo target(path);
    const QString folder = target.absolutePath();
    durable_io::checkReplaceable(path);
    durable_io::removeStaleTemporaries(folder);
    // QSaveFile is not used: on a full disk it renamed a cut-off temporary into place and
    // reported success, and it never syncs the folder.
    const QString temporary = durable_io::writeTemporary(folder, path, data, path);
    try {
        durable_io::renameOver(temporary, path);
    } catch (const AppError&) {
        durable_io::removeQuietly(temporary);
        throw;
    }
    durable_io::syncFolder(folder);
}

void refuseSymbolicLink(const QString& path) {
    durable_io::refuseLink(path);
}
