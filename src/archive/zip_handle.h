#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

// Thin owners of libzip handles, so that no caller sees libzip and every handle is freed
// on every path. Both work on bytes in memory: the safe writer writes the result, and an
// archive is read whole before anything of it is trusted.

typedef struct zip zip_t;
typedef struct zip_source zip_source_t;

class ZipWriter {
public:
    ZipWriter();
    ~ZipWriter();
    ZipWriter(const ZipWriter&) = delete;
    ZipWriter& operator=(const ZipWriter&) = delete;

    // A regular file compressed with deflate; throws AppError on failure. Its mode is 600 (and
    // a folder's 700): unzip gives the unpacked secrets to their owner only.
    void addFile(const QString& name, const QByteArray& bytes);
    // A folder entry ("name/").
    void addFolder(const QString& name);
    // The finished archive; the writer is done afterwards.
    QByteArray finish();

private:
    zip_source_t* buffer_ = nullptr;
    zip_t* zip_ = nullptr;
    QList<QByteArray> kept_; // libzip reads the data only when the archive is closed
};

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
