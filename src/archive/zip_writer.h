#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// A thin owner of a libzip archive being written, so that no caller sees libzip and the
// handle is freed on every path. It works on bytes in memory: the safe writer writes the
// result.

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
