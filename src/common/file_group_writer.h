#pragma once

#include "common/file_access.h"
#include "common/file_to_write.h"

#include <QList>
#include <QString>

// Writes files into folder (created when missing) so that either all of them are replaced
// or none: every file is prepared completely before any old one goes. On Linux a new folder
// holding them (and links to everything else the folder holds) is exchanged with the folder
// in one step, so a kill at any instant leaves the old set or the new one; where the file
// system refuses the exchange, and on other systems, the files are renamed one after the
// other. A folder or file that is a symbolic link, and a file that is a folder or immutable,
// are refused before anything changes. Throws AppError naming the file and the reason.
// With FileAccess::OwnerOnly the files are 0600 and the folder 0700 (an older, wider folder
// is narrowed), whatever the umask.
void writeFilesTogether(const QString& folder, const QList<FileToWrite>& files,
                        FileAccess access = FileAccess::Shared);
