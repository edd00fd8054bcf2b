#pragma once

#include <QString>

// The one path rule of the command-line tool: every folder or file named on the command line
// is resolved once, against the current folder, before any work. Relative and absolute
// paths, a trailing separator, "." and ".." and folders reached through links all name the
// same place, whatever the command.
struct NamedPath {
    QString path;   // absolute, without "." or ".."; an existing path with its links resolved
    QString parent; // the folder the last name is in, resolved (where a new one is made)
    QString name;   // the last name as typed (without trailing separators; "." and ".." too)
};

// An existing path resolves to where it leads (a configuration folder reached through a
// link is the folder itself); a path that does not exist yet is its last name beside its
// resolved parent. A new configuration is made as parent/name, so that the name rules see
// what the user typed.
NamedPath resolveNamedPath(const QString& typed);

// resolveNamedPath(typed).path: a folder or file to work on or read.
QString resolvedPath(const QString& typed);

// A file to be written: its folder resolved, its last name as typed and not followed, so
// that a link there is refused by the writer instead of written through.
QString resolvedTarget(const QString& typed);
