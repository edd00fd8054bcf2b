#pragma once

#include <QByteArray>
#include <QString>

// Writes the whole file through a temporary and renames it into place, so a failed
// write leaves the previous file whole. Throws AppError naming the file and the reason.
void writeFileAtomically(const QString& path, const QByteArray& data);

// Reads a whole file a user may have handed us. Throws AppError naming the file when it
// cannot be read or is larger than maxBytes (no file of ours comes near the default).
constexpr qint64 MaxUserFileBytes = 16 * 1024 * 1024;
QByteArray readWholeFile(const QString& path, qint64 maxBytes = MaxUserFileBytes);
