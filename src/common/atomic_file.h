#pragma once

#include <QByteArray>
#include <QString>

#include "common/file_read.h"

// Writes the whole file into a temporary beside it, syncs it to the disk and renames it into
// place, so that the file is always either the old one or the new one, complete. Any error
// (a full disk, a read-only file system...) removes the temporary, leaves the old file as it
// was and throws AppError naming the file and the reason in words. A target that is a
// symbolic link, a folder or an immutable file is refused: nothing is written through a link.
// Temporaries a killed writer left in the folder are removed first.
void writeFileAtomically(const QString& path, const QByteArray& data);

// Throws AppError naming path when it is a symbolic link: the files of a configuration are
// never read through a link.
void refuseSymbolicLink(const QString& path);
