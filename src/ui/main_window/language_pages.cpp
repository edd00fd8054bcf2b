#include "ui/main_window/language_pages.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {
// The read-only mark of a file is its owner's missing write permission; a file this user may
// not write for any other reason counts as read-only too (the super-user may write anything,
// so the permission alone decides for him).
bool isChangeable(const QFileInfo& file) {
    return file.isWritable() && file.permission(QFileDevice::WriteOwner);
}

QFileInfoList languageEntries(const QString& dir) {
    return QDir(dir).entryInfoList({QStringLiteral("*.lng")},
                                   QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDir::Unsorted);
}
} // namespace

QStringList languageFiles(const QString& languageDir, const QStringList& shippedDirs) {
    QStringList names;
    for (const QFileInfo& entry : languageEntries(languageDir))
        if (entry.isFile() && isChangeable(entry)) names.append(entry.fileName());
    // Installed files belong to the administrator: only their own read-only mark counts.
    for (const QString& dir : shippedDirs)
        for (const QFileInfo& entry : languageEntries(dir))
            if (entry.isFile() && entry.permission(QFileDevice::WriteOwner) &&
                !names.contains(entry.fileName()))
                names.append(entry.fileName());
    std::stable_sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    return names;
}

QString languageName(const QString& entry) {
    return entry.left(entry.size() - 4);
}

QString flagPicture(const QStringList& languageDirs, const QString& name) {
    for (const QString& file : {name + QStringLiteral(".bmp"), QStringLiteral("DefaultFlag.bmp")})
        for (const QString& languageDir : languageDirs)
            if (const QDir dir(languageDir); QFileInfo(dir.filePath(file)).isFile())
                return dir.filePath(file);
    return {};
}
