#pragma once

#include <QString>

class TextTable;

// Duplicate, rename and delete of whole configurations. A new name obeys the rules of
// New Configuration; every refusal and failure is thrown as AppError with a message from
// the text table, and leaves the configurations as they were.

// Copies the configuration in sourceDir to <parentDir>/<newName>: every file and folder,
// the certificates included, but not the images (bin/ is made empty). The copy is built
// in a hidden temporary folder beside the target and renamed into place, so a failed copy
// leaves no half configuration behind.
void duplicateConfiguration(const QString& sourceDir, const QString& parentDir,
                            const QString& newName, const TextTable& texts);

// Renames the configuration in dir to <dir's parent>/<newName>; returns the new path.
QString renameConfiguration(const QString& dir, const QString& newName, const TextTable& texts);

// Moves the configuration <configurationsDir>/<name> to the system's trash. The open
// configuration (openName, compared as the open dialog does, ignoring letter case) is
// refused. Where the platform has no trash nothing is deleted and AppError says so.
void deleteConfiguration(const QString& configurationsDir, const QString& name,
                         const QString& openName);
