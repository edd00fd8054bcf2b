#pragma once

#include "common/file_access.h"

#include <QByteArray>
#include <QList>
#include <QString>

// One file of a configuration to be written: its path inside the configuration folder
// ("ParGen.xml", "Certificates/ca.pem"), its bytes and who may read it.
struct ConfigurationFile {
    QString relativePath;
    QByteArray data;
    FileAccess access = FileAccess::Shared;
};

// Writes files of an existing configuration (under its lock, taken by the caller) all or none
// as far as the system allows: each is written completely into a temporary beside its target
// and synced before any old file is replaced, so a full disk, a read-only file or a link in
// the way leaves every file as it was. Folders a path names (Certificates) are made first,
// owner-only. Throws AppError naming the file and the reason.
void writeConfigurationFiles(const QString& dir, const QList<ConfigurationFile>& files);
