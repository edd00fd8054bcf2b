/*
 * The constructor removes the owner's write permission, then probes by creating a file. Only when
 * that still succeeds does it try chattr +i. It records whether chattr worked, so the destructor
 * clears the attribute before restoring the owner's write permission.
 */
#include "support/read_only_directory.h"

#include <QDir>
#include <QFile>
#include <QProcess>

ReadOnlyDirectory::ReadOnlyDirectory(const QString& path) : path_(path) {
    QFile::setPermissions(path_, QFile::ReadOwner | QFile::ExeOwner);
    if (writable())
        immutable_ =
            QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), path_}) == 0;
}

ReadOnlyDirectory::~ReadOnlyDirectory() {
    if (immutable_) QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), path_});
    QFile::setPermissions(path_, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// Creating a real file is the test, because permission bits alone do not show whether the
// superuser can still write.
bool ReadOnlyDirectory::writable() const {
    QFile probe(QDir(path_).filePath(QStringLiteral("probe")));
    if (!probe.open(QIODevice::WriteOnly)) return false;
    probe.close();
    probe.remove();
    return true;
}
