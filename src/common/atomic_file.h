#pragma once

#include "common/file_access.h"

#include <QByteArray>
#include <QString>

#include "common/file_read.h"

// Writes the whole file into a temporary beside it, syncs it to the disk and renames it into
// place, so that the file is always either the old one or the new one, complete. Any error
// (a full disk, a read-only file system...) removes the temporary, leaves the old file as it
// was and throws AppError naming the file and the reason in words; but for one: when the
// folder's final sync fails, the new file is in place, and the AppError says so (written,
// not confirmed on the disk: TextPlacedNotConfirmed). A target that is a
// symbolic link, a folder or an immutable file is refused: nothing is written through a link.
// Temporaries a killed writer left in the folder are removed first. A file that holds a
// secret is written with FileAccess::OwnerOnly.
void writeFileAtomically(const QString& path, const QByteArray& data,
                         FileAccess access = FileAccess::Shared);

// Makes the folder path (its parent must exist) for files that hold secrets: 0700 on POSIX
// systems whatever the umask; an existing folder loses the permissions of group and others
// where the system lets us. True when path is then a folder and not a link.
bool makeOwnerOnlyFolder(const QString& path);

// Throws AppError naming path when it is a symbolic link: the files of a configuration are
// never read through a link.
void refuseSymbolicLink(const QString& path);
