#pragma once

#include <QString>

// Makes a directory read-only for the test's life: by its permissions, and where those
// do not bind (tests run as the superuser) by the immutable attribute when the file
// system has one. effective() says whether the directory really refuses writes.
class ReadOnlyDirectory {
public:
    explicit ReadOnlyDirectory(const QString& path);
    ~ReadOnlyDirectory();
    ReadOnlyDirectory(const ReadOnlyDirectory&) = delete;
    ReadOnlyDirectory& operator=(const ReadOnlyDirectory&) = delete;

    bool effective() const { return !writable(); }

private:
    bool writable() const;
    QString path_;
    bool immutable_ = false;
};
