#include "workspace/named_path.h"

#include <QDir>
#include <QFileInfo>

NamedPath resolveNamedPath(const QString& typed) {
    QString path = QDir::fromNativeSeparators(typed);
    // "DIR/" and "DIR" are one folder; the root stays the root.
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')) &&
           !path.endsWith(QLatin1String(":/")))
        path.chop(1);
    const QFileInfo info(QDir::current(), path);
    const QString absolute = info.absoluteFilePath();
    NamedPath named;
    // "." and ".." as the last name stand for the folders they lead to.
    const QString last = QFileInfo(path).fileName();
    if (const QString canonical = info.canonicalFilePath(); !canonical.isEmpty()) {
        named.path = canonical;
        named.name = last == QLatin1String(".") || last == QLatin1String("..")
                         ? QFileInfo(canonical).fileName()
                         : last;
        return named;
    }
    // Not there (yet): the parent as the system reaches it (through links, ".." after a
    // link), the last name as typed.
    const QFileInfo parent(QFileInfo(absolute).path());
    const QString parentPath =
        parent.canonicalFilePath().isEmpty() ? QDir::cleanPath(parent.absoluteFilePath())
                                             : parent.canonicalFilePath();
    named.name = QFileInfo(absolute).fileName();
    named.path = parentPath == QLatin1String("/") ? QLatin1Char('/') + named.name
                                                  : parentPath + QLatin1Char('/') + named.name;
    return named;
}

QString resolvedPath(const QString& typed) {
    return resolveNamedPath(typed).path;
}
