#pragma once

#include "common/file_access.h"
#include "common/file_to_write.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// The building blocks of the safe writers (atomic_file.h, file_group_writer.h). Every
// function throws AppError naming the file and the reason in words when it fails.
namespace DurableIo {

// The reason for an errno value in words, as the C library gives it with a lower-case first
// letter: "no space left on device", "read-only file system", "permission denied".
QString reasonOf(int error);

// A file name of this program's temporaries: ".<target>.qs40283-<pid>-<random>". The process
// id lets the next writer tell a temporary of a writer that has died from a live one.
QString newTemporaryName(const QString& targetName);

// Removes the temporary files that writers of this program left in folder when they were
// killed: those whose process no longer runs.
void removeStaleTemporaries(const QString& folder);
// The same for the temporary folders of file_group_writer beside folder (in its parent).
// Entries of a stale one that folder lacks and that are not named in keepOut are moved into
// folder first, so nothing a user keeps beside the files is lost.
void removeStaleFolders(const QString& folder, const QStringList& keepOut);

// The file that marks a folder as the staging folder of a new configuration. Only a folder
// that holds it (or nothing but this file's own temporaries: a writer killed before it was
// in place) is ever removed as a staging folder, so no folder of the user's is taken for one,
// whatever its name.
inline const QString StagingMarkerName = QStringLiteral(".qs40283-staging");

// The staging folders of new configurations (".<name>.qs40283-<pid>-<random>", marked with
// StagingMarkerName) that killed writers left in folder, a folder that holds configurations:
// each is removed with what it holds (removeStagingFolder). One killed before its mark was
// written holds nothing, or only the mark's temporary, and is removed too; a folder of that
// form that holds anything else without the mark is left alone.
void removeStaleStagingFolders(const QString& folder);

// Removes a staging folder so that a kill at any point leaves one that the next
// removeStaleStagingFolders still removes: everything but the mark first, then the mark, then
// the folder, empty by then.
void removeStagingFolder(const QString& path);

// Fails unless path is absent or a plain file that a rename may replace: a symbolic link, a
// folder, a device or an immutable file is an error naming it.
void checkReplaceable(const QString& path);
// Fails when path is a symbolic link (or, on Windows, a junction or shortcut).
void refuseLink(const QString& path);

// Writes data completely into a new temporary beside target (in folder), synced to the disk;
// returns its path. Its mode is modeFrom's when that file exists, else the umask's; with
// FileAccess::OwnerOnly at most 0600 in either case. On any error the temporary is removed
// and AppError names target.
QString writeTemporary(const QString& folder, const QString& target, const QByteArray& data,
                       const QString& modeFrom, FileAccess access = FileAccess::Shared);

// Writes each file under its name into folder, a new folder that only this writer knows (so
// no temporary names are needed), and syncs the files to the disk together: the writeback of
// every file starts before the first wait, so that a journalling file system commits them in
// one go instead of one commit each. A file's mode is that of the same name in modeFolder
// when there is one (see writeTemporary). AppError names the file in targetFolder.
void writeNewFiles(const QString& folder, const QList<FileToWrite>& files,
                   const QString& targetFolder, FileAccess access = FileAccess::Shared);

// Creates the folder path (0700 with FileAccess::OwnerOnly, whatever the umask); AppError
// names target ("the folder cannot be created").
void makeFolder(const QString& path, const QString& target, FileAccess access = FileAccess::Shared);
// With FileAccess::OwnerOnly: takes from folder the permissions of group and others (a
// folder of an earlier version), when the system lets us; does nothing otherwise.
void narrowFolder(const QString& folder, FileAccess access);
// Renames from over to; AppError names the target.
void renameOver(const QString& from, const QString& to);
// Syncs a folder's entries to the disk (after a rename into it).
void syncFolder(const QString& folder);
// The same after the last rename of a write, when the new file (or folder) placed is already
// in place: a sync that fails is AppError naming placed that says just that (written and in
// place, not confirmed on the disk), not that it could not be written.
void confirmPlaced(const QString& folder, const QString& placed);
// The system's error of syncing folder's entries, 0 when done (or not possible there).
int folderSyncError(const QString& folder);
// Removes a file, ignoring errors (used for temporaries on the way out).
void removeQuietly(const QString& path);
// Removes a temporary folder of this program and what it holds, ignoring errors.
void removeTreeQuietly(const QString& path);

} // namespace DurableIo
