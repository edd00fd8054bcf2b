#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// Reading the files a user may have handed us. A file is opened without following a symbolic
// link, and every check (a plain file, its size) is made on what was opened: a link swapped in
// after any earlier look at the name can never be read. A link is an error naming it, never
// "absent" (a dangling link included).

// No file of ours comes near this size.
constexpr qint64 MaxUserFileBytes = 16 * 1024 * 1024;

// The whole file. Throws AppError naming the file when it is missing, a link, not a plain
// file, cannot be read or is larger than maxBytes.
QByteArray readWholeFile(const QString& path, qint64 maxBytes = MaxUserFileBytes);

// The same, but nothing when no entry of that name exists.
std::optional<QByteArray> readFileIfPresent(const QString& path,
                                            qint64 maxBytes = MaxUserFileBytes);

// A file inside folder by its bare name; the folder itself is opened without following a link
// too, so neither can lead out of it. Nothing when either does not exist.
std::optional<QByteArray> readFileInFolder(const QString& folder, const QString& name,
                                           qint64 maxBytes);
