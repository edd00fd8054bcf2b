/*
 * Creates an empty temporary beside the target, appends each piece to it unbuffered while counting
 * the bytes written whole, and on finish syncs, closes and renames it over the target; the
 * destructor removes the temporary unless finish got as far as the rename.
 */
#include "common/growing_file.h"

#include "common/app_error.h"
#include "common/crash_point.h"
#include "common/durable_io.h"
#include "common/text_index.h"

#include <QFileInfo>

#include <cerrno>

#ifndef Q_OS_WIN
#include <unistd.h>
#endif

GrowingFile::GrowingFile(const QString& path) : path_(path) {
    const QString folder = QFileInfo(path).absolutePath();
    // Checked before the temporary exists, so a refused target leaves nothing behind.
    DurableIo::checkReplaceable(path);
    DurableIo::removeStaleTemporaries(folder);
    temporary_ = DurableIo::writeTemporary(folder, path, QByteArray(), path);
    file_ = std::make_unique<QFile>(temporary_);
    // Unbuffered: a write that fails fails here, at the piece it belongs to.
    if (!file_->open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)) {
        const QString reason = file_->errorString();
        // A constructor that throws never runs the destructor, so the temporary is removed here.
        DurableIo::removeQuietly(temporary_);
        throw AppError::inFile(path, TextCannotBeWritten, {reason});
    }
}

GrowingFile::~GrowingFile() {
    if (finished_) return;
    file_->close();
    DurableIo::removeQuietly(temporary_);
}

void GrowingFile::append(const QByteArray& piece) {
    // Cleared so a short write that sets no errno can be told apart and taken as a full disk.
    errno = 0;
    const qint64 written = file_->write(piece);
    if (written == piece.size()) {
        whole_ += written;
        return;
    }
    const int error = errno != 0 ? errno : ENOSPC; // a short write: the disk is full
    file_->unsetError();
    // Drops the part of this piece that did get written: with whole_ at 1000 and 200 of a 500-byte
    // piece written, the file goes back to 1000 bytes.
    file_->resize(whole_); // no piece is left cut
    throw AppError::inFile(path_, TextCannotBeWritten, {DurableIo::reasonOf(error)});
}

void GrowingFile::finish() {
#ifndef Q_OS_WIN
    // The bytes reach the disk before the name points at them.
    if (::fsync(file_->handle()) != 0) {
        const int error = errno;
        throw AppError::inFile(path_, TextCannotBeWritten, {DurableIo::reasonOf(error)});
    }
#endif
    file_->close();
    passCrashPoint();
    DurableIo::renameOver(temporary_, path_);
    // Set right after the rename, so the destructor leaves the target alone even if confirmPlaced
    // throws.
    finished_ = true;
    DurableIo::confirmPlaced(QFileInfo(path_).absolutePath(), path_);
}
