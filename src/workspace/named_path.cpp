#include "workspace/named_path.h"

#include <QDir>
#include <QFileInfo>

namespace {

QString resolvedFolder(const QString& absolute) {
    const QFileInfo info(absolute);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(absolute) : canonical;
}

// folder/name, with one separator whether or not the folder (the root) ends with one.
QString joined(const QString& folder, const QString& name) {
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

} // namespace

NamedPath resolveNamedPath(const QString& typed) {
    if (typed.isEmpty()) return {}; // no name: nothing to resolve, the command says so
    QString path = QDir::fromNativeSeparators(typed);
    // "DIR/" and "DIR" are one folder; the root stays the root.
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')) &&
           !path.endsWith(QLatin1String(":/")))
        path.chop(1);
    const QFileInfo info(QDir::current(), path);
    const QString absolute = info.absoluteFilePath();
    NamedPath named;
    named.name = QFileInfo(path).fileName();
    // The parent as the system reaches it (through links, ".." after a link).
    named.parent = resolvedFolder(QFileInfo(absolute).path());
    const QString canonical = info.canonicalFilePath();
    named.path =
        !canonical.isEmpty() ? canonical : joined(named.parent, QFileInfo(absolute).fileName());
    return named;
}

QString resolvedPath(const QString& typed) {
    return resolveNamedPath(typed).path;
}

QString resolvedTarget(const QString& typed) {
    const NamedPath named = resolveNamedPath(typed);
    if (named.name.isEmpty()) return named.path;
    return joined(named.parent, named.name);
}
