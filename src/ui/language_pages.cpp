#include "ui/language_pages.h"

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
} // namespace

QStringList languageFiles(const QString& languageDir) {
    QStringList names;
    const QFileInfoList entries =
        QDir(languageDir)
            .entryInfoList({QStringLiteral("*.lng")}, QDir::Files | QDir::Hidden | QDir::NoSymLinks,
                           QDir::Unsorted);
    for (const QFileInfo& entry : entries)
        if (entry.isFile() && isChangeable(entry)) names.append(entry.fileName());
    std::stable_sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    return names;
}

QString languageName(const QString& entry) {
    return entry.left(entry.size() - 4);
}

QString flagPicture(const QString& languageDir, const QString& name) {
    const QDir dir(languageDir);
    for (const QString& file : {name + QStringLiteral(".bmp"), QStringLiteral("DefaultFlag.bmp")})
        if (QFileInfo(dir.filePath(file)).isFile()) return dir.filePath(file);
    return {};
}
