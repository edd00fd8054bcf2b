#pragma once

#include <QDir>
#include <QString>
#include <QWidget>

// The one switch for pictures of windows, for a person to look at: QS_SHOTS names a folder.
// Without it nothing is saved and tests that only draw pictures skip.
inline QString shotsFolder() {
    return qEnvironmentVariable("QS_SHOTS");
}

// Saves window as <QS_SHOTS>/<name>.png; true when saved or when no folder is set.
inline bool saveShot(QWidget& window, const QString& name) {
    const QString folder = shotsFolder();
    if (folder.isEmpty()) return true;
    QDir().mkpath(folder);
    return window.grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
}
