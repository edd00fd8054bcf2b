#include "common/atomic_file.h"

#include "common/app_error.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

void writeFileAtomically(const QString& path, const QByteArray& data) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw AppError::inFile(path,
                               QStringLiteral("cannot be written (%1)").arg(file.errorString()));
    if (file.write(data) != data.size()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        throw AppError::inFile(path, QStringLiteral("cannot be written (%1)").arg(reason));
    }
    if (!file.commit())
        throw AppError::inFile(path,
                               QStringLiteral("cannot be written (%1)").arg(file.errorString()));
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
    QByteArray data = file.read(maxBytes + 1);
    if (data.size() > maxBytes)
        throw AppError::inFile(path,
                               QStringLiteral("is too large (more than %1 bytes)").arg(maxBytes));
    if (file.error() != QFileDevice::NoError)
        throw AppError::inFile(path, QStringLiteral("cannot be read (%1)").arg(file.errorString()));
    return data;
}
