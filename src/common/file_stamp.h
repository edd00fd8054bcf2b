#pragma once

#include <QByteArray>
#include <QString>

// What an editor remembers of the file it loaded, to tell at save time whether another
// program (qs40283-cli set, a second window) changed it meanwhile: whether it exists and a
// hash of its bytes (a time stamp alone misses a change within its resolution).
struct FileStamp {
    bool exists = false;
    QByteArray hash;

    static FileStamp of(const QString& path);
    bool operator==(const FileStamp&) const = default;
};
