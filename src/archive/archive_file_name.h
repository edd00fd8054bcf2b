#pragma once

#include <QFileInfo>
#include <QString>

// Configuration archives are zip files named "<configuration>.qs40283.zip": the desktop's
// file type for them (packaging/linux/qs40283-mime.xml) is found by that ending, so a double
// click starts the configurator, while every tool still sees a zip file. Archives named
// "<configuration>.zip" before are read all the same.
namespace ArchiveFileName {

inline const QString Suffix = QStringLiteral(".qs40283.zip");

// The configuration name an archive file suggests: its name without ".qs40283.zip", or
// without its last extension.
inline QString configurationName(const QString& archivePath) {
    const QString name = QFileInfo(archivePath).fileName();
    if (name.size() > Suffix.size() && name.endsWith(Suffix, Qt::CaseInsensitive))
        return name.chopped(Suffix.size());
    return QFileInfo(archivePath).completeBaseName();
}

} // namespace ArchiveFileName
