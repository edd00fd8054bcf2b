#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// A thin owner of a libzip archive being read, so that no caller sees libzip and the handle
// is freed on every path. The archive is read whole into memory before anything of it is
// trusted.

typedef struct zip zip_t;

struct ZipEntry {
    QString name;
    qint64 size = 0;
    qint64 compressedSize = 0;
    bool regularOrFolder = true; // false for links, devices, pipes and sockets
    bool readable = true;        // false when encrypted or compressed by an unknown method
};

class ZipReader {
public:
    // Opens with libzip's consistency checks; reason tells why when it does not open.
    ZipReader(const QByteArray& bytes, QString& reason);
    ~ZipReader();
    ZipReader(const ZipReader&) = delete;
    ZipReader& operator=(const ZipReader&) = delete;

    bool isOpen() const { return zip_ != nullptr; }
    // When it did not open: whether the bytes are no zip archive at all.
    bool notAZip() const { return notAZip_; }
    // When the archive did not open because two entries share a name: that name.
    const QString& duplicateName() const { return duplicate_; }
    qint64 count() const;
    ZipEntry entry(qint64 index) const;
    // The entry's bytes when it decompresses, passes its CRC and is exactly expectedSize.
    std::optional<QByteArray> read(qint64 index, qint64 expectedSize) const;

private:
    QByteArray bytes_;
    zip_t* zip_ = nullptr;
    QString duplicate_;
    bool notAZip_ = false;
};
