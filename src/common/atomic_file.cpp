#include "common/atomic_file.h"

#include "common/app_error.h"
#include "common/durable_io.h"

#include <QFile>
#include <QFileInfo>

void writeFileAtomically(const QString& path, const QByteArray& data, FileAccess access) {
    const QFileInfo target(path);
    const QString folder = target.absolutePath();
    durable_io::checkReplaceable(path);
    durable_io::removeStaleTemporaries(folder);
    // QSaveFile is not used: on a full disk it renamed a cut-off temporary into place and
    // reported success, and it never syncs the folder.
    const QString temporary = durable_io::writeTemporary(folder, path, data, path, access);
    try {
        durable_io::renameOver(temporary, path);
    } catch (const AppError&) {
        durable_io::removeQuietly(temporary);
        throw;
    }
    durable_io::syncFolder(folder);
}

bool makeOwnerOnlyFolder(const QString& path) {
    try {
        durable_io::makeFolder(path, path, FileAccess::OwnerOnly);
        return true;
    } catch (const AppError&) {
        // Already there (narrowed below), or not to be made: the caller names it in its words.
    }
    const QFileInfo info(path);
    if (info.isSymLink() || !info.isDir()) return false;
    durable_io::narrowFolder(path, FileAccess::OwnerOnly);
    return true;
}

void refuseSymbolicLink(const QString& path) {
    durable_io::refuseLink(path);
}

QByteArray readWholeFile(const QString& path, qint64 maxBytes) {
    const QFileInfo info(path);
    if (info.isDir()) throw AppError::inFile(path, QStringLiteral("is a directory, not a file"));
    // A pipe or a device would block the read or never end; only plain files are read.
    if (info.exists() && !info.isFile())
        throw AppError::inFile(path, QStringLiteral("is not a plain file"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw AppError::inFile(path, QStringLiteral("cannot be read (%1)").arg(file.errorString()));
    if (file.size() > maxBytes)
        throw AppError::inFile(path,
                               QStringLiteral("is too large (%1 bytes; at most %2 are accepted)")
                                   .arg(file.size())
                                   .arg(maxBytes));
    // Read at most one byte more than allowed: a file that grows meanwhile is still bounded.
    // The buffer is sized for the file as it is now, not for the largest file allowed.
    const qint64 expected = qMin(file.size(), maxBytes);
    QByteArray data(expected + 1, Qt::Uninitialized);
    const qint64 got = file.read(data.data(), data.size());
    data.resize(qMax<qint64>(got, 0));
    if (got > expected) data += file.read(maxBytes + 1 - got);
    if (data.size() > maxBytes)
        throw AppError::inFile(path,
                               QStringLiteral("is too large (more than %1 bytes)").arg(maxBytes));
    if (file.error() != QFileDevice::NoError)
        throw AppError::inFile(path, QStringLiteral("cannot be read (%1)").arg(file.errorString()));
    return data;
}
