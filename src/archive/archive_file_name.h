#pragma once

#include <QFileInfo>
#include <QString>

// Configuration archives are zip files named "<configuration>.qs40283": an extension of their
// own, so that the desktop (Windows by the last extension, Linux by
// packaging/linux/qs40283-mime.xml) starts the configurator on a double click. Archives
// named "<configuration>.qs40283.zip" or "<configuration>.zip" before are read all the same.
namespace ArchiveFileName {

inline const QString Suffix = QStringLiteral(".qs40283");
inline const QString ZipSuffix = QStringLiteral(".zip");
// The ending of the archives exported before they had an extension of their own.
inline const QString EarlierSuffix = QStringLiteral(".qs40283.zip");

// The configuration name an archive file suggests: its name without ".qs40283" or
// ".qs40283.zip", or without its last extension.
inline QString configurationName(const QString& archivePath) {
    const QString name = QFileInfo(archivePath).fileName();
    for (const QString& suffix : {Suffix, EarlierSuffix})
        if (name.size() > suffix.size() && name.endsWith(suffix, Qt::CaseInsensitive))
            return name.chopped(suffix.size());
    return QFileInfo(archivePath).completeBaseName();
}

// The file an export writes to when the user named this one: a name without either ending
// gets ".qs40283".
inline QString exportPath(const QString& chosenPath) {
    if (chosenPath.endsWith(Suffix, Qt::CaseInsensitive) ||
        chosenPath.endsWith(ZipSuffix, Qt::CaseInsensitive))
        return chosenPath;
    return chosenPath + Suffix;
}

// The file dialogs' filter of archives: the text table's zip filter with the extension of
// our own first.
inline QString dialogFilter(const QString& zipFilter) {
    QString filter = zipFilter;
    return filter.replace(QStringLiteral("*.zip"), QStringLiteral("*.qs40283;*.zip"));
}

} // namespace ArchiveFileName
