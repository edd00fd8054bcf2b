/*
 * Builds a zip archive entirely in memory and hands it back as bytes. The constructor creates an
 * empty libzip buffer source and opens an archive over it. addFile and addFolder register entries
 * with Unix modes, and the entry data is only consumed when the archive closes. finish closes the
 * archive, which writes it into the buffer, then reads the whole buffer back. All adds must come
 * before finish, and the writer takes no further calls after it.
 */
#include "archive/zip_writer.h"
#include "common/text_index.h"

#include "archive/zip_format.h"
#include "common/app_error.h"

ZipWriter::ZipWriter() {
    zip_error_t error;
    zip_error_init(&error);
    buffer_ = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (!buffer_) throw AppError(ZipFormat::errorText(&error));
    zip_source_keep(buffer_); // stays ours after zip_close, to read the result from
    zip_ = zip_open_from_source(buffer_, ZIP_TRUNCATE, &error);
    if (!zip_) {
        zip_source_free(buffer_);
        zip_source_free(buffer_);
        throw AppError(ZipFormat::errorText(&error));
    }
    zip_error_fini(&error);
}

// After a successful finish, zip_ is null, so only the buffer source is released; otherwise the
// unwritten archive is discarded.
ZipWriter::~ZipWriter() {
    if (zip_) zip_discard(zip_);
    if (buffer_) zip_source_free(buffer_);
}

void ZipWriter::addFile(const QString& name, const QByteArray& bytes) {
    // The bytes are held in kept_ so that the pointer handed to libzip stays valid until zip_close
    // reads it; the last argument 0 tells libzip not to free that memory itself.
    kept_.append(bytes);
    const QByteArray& data = kept_.last();
    zip_source_t* source =
        zip_source_buffer(zip_, data.constData(), static_cast<zip_uint64_t>(data.size()), 0);
    if (!source) throw AppError(QString::fromUtf8(zip_strerror(zip_)));
    const zip_int64_t index =
        zip_file_add(zip_, name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8);
    // When zip_file_add fails, the source still belongs to this code and is freed here before
    // throwing.
    if (index < 0) {
        zip_source_free(source);
        throw AppError(QString::fromUtf8(zip_strerror(zip_)));
    }
    // The Unix mode goes into the upper 16 bits of the external attributes, which is where a
    // ZIP_OPSYS_UNIX entry carries it.
    zip_file_set_external_attributes(zip_, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX,
                                     (ZipFormat::UnixRegularFile | 0600u) << 16);
}

void ZipWriter::addFolder(const QString& name) {
    const zip_int64_t index = zip_dir_add(zip_, name.toUtf8().constData(), ZIP_FL_ENC_UTF_8);
    if (index < 0) throw AppError(QString::fromUtf8(zip_strerror(zip_)));
    zip_file_set_external_attributes(zip_, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX,
                                     (ZipFormat::UnixFolder | 0700u) << 16);
}

QByteArray ZipWriter::finish() {
    // If zip_close fails, zip_ is kept, so the destructor still discards it; on success libzip has
    // released the handle, and it is nulled to avoid a second release.
    if (zip_close(zip_) != 0) throw AppError(QString::fromUtf8(zip_strerror(zip_)));
    zip_ = nullptr;
    QByteArray result;
    if (zip_source_open(buffer_) != 0) throw AppError(TextZipCannotRead);
    // The size is found by seeking to the end and reading the position, then the source is rewound
    // before the single read; a negative size gives an empty result, which then fails the size
    // check unless the read also returns that size.
    zip_source_seek(buffer_, 0, SEEK_END);
    const zip_int64_t size = zip_source_tell(buffer_);
    zip_source_seek(buffer_, 0, SEEK_SET);
    result.resize(static_cast<qsizetype>(qMax<zip_int64_t>(size, 0)));
    const zip_int64_t read =
        zip_source_read(buffer_, result.data(), static_cast<zip_uint64_t>(result.size()));
    zip_source_close(buffer_);
    if (read != size) throw AppError(TextZipCannotRead);
    return result;
}
