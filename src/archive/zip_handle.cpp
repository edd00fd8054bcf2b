/*
 * Wraps libzip for archives held in memory. ZipWriter opens an empty buffer source, and addFile
 * and addFolder queue entries with Unix modes while the file bytes are held. finish then closes
 * the archive into the buffer and copies it out, and it must be the last call. ZipReader opens a
 * copy of the bytes with consistency checks and names a repeated entry when that is why opening
 * failed. It reports each entry's stated metadata and reads an entry only up to its stated size.
 */
#include "archive/zip_handle.h"

#include "common/app_error.h"

#include <QSet>
#include <zip.h>

namespace {

// The Unix file type in an entry's external attributes (upper 16 bits): the zip format's
// own values, whatever the system the program runs on.
constexpr zip_uint32_t UnixFileType = 0170000;
constexpr zip_uint32_t UnixRegularFile = 0100000;
constexpr zip_uint32_t UnixFolder = 0040000;

QString errorText(zip_error_t* error) {
    const QString text = QString::fromUtf8(zip_error_strerror(error));
    zip_error_fini(error);
    return text;
}

// Freeing flag 0 means the source only borrows the bytes, which must outlive the archive. A failed
// open frees the source here; a successful one hands it to the archive.
zip_t* openArchive(const QByteArray& bytes, int flags, zip_error_t* error) {
    zip_source_t* source = zip_source_buffer_create(
        bytes.constData(), static_cast<zip_uint64_t>(bytes.size()), 0, error);
    if (!source) return nullptr;
    zip_t* zip = zip_open_from_source(source, flags, error);
    if (!zip) zip_source_free(source);
    return zip;
}

} // namespace

ZipWriter::ZipWriter() {
    zip_error_t error;
    zip_error_init(&error);
    buffer_ = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (!buffer_) throw AppError(errorText(&error));
    zip_source_keep(buffer_); // stays ours after zip_close, to read the result from
    zip_ = zip_open_from_source(buffer_, ZIP_TRUNCATE, &error);
    if (!zip_) {
        // The two frees match the two references, one from creation and one from zip_source_keep.
        zip_source_free(buffer_);
        zip_source_free(buffer_);
        throw AppError(errorText(&error));
    }
    zip_error_fini(&error);
}

ZipWriter::~ZipWriter() {
    if (zip_) zip_discard(zip_);
    if (buffer_) zip_source_free(buffer_);
}

void ZipWriter::addFile(const QString& name, const QByteArray& bytes) {
    // The source points at kept_.last(), which stays alive until finish, not at the caller's
    // array.
    kept_.append(bytes);
    const QByteArray& data = kept_.last();
    zip_source_t* source =
        zip_source_buffer(zip_, data.constData(), static_cast<zip_uint64_t>(data.size()), 0);
    if (!source) throw AppError(QString::fromUtf8(zip_strerror(zip_)));
    const zip_int64_t index =
        zip_file_add(zip_, name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
        zip_source_free(source);
        throw AppError(QString::fromUtf8(zip_strerror(zip_)));
    }
    // The upper 16 bits hold the Unix mode. 0100600 (0x8180) gives 0x81800000, a regular file that
    // only its owner can read and write.
    zip_file_set_external_attributes(zip_, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX,
                                     (UnixRegularFile | 0600u) << 16);
}

void ZipWriter::addFolder(const QString& name) {
    const zip_int64_t index = zip_dir_add(zip_, name.toUtf8().constData(), ZIP_FL_ENC_UTF_8);
    if (index < 0) throw AppError(QString::fromUtf8(zip_strerror(zip_)));
    // 0040700 (0x41C0) shifted gives 0x41C00000, a folder that only its owner can list, enter and
    // write.
    zip_file_set_external_attributes(zip_, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX,
                                     (UnixFolder | 0700u) << 16);
}

QByteArray ZipWriter::finish() {
    if (zip_close(zip_) != 0) throw AppError(QString::fromUtf8(zip_strerror(zip_)));
    // zip_close has freed the archive, so the destructor must not discard it.
    zip_ = nullptr;
    QByteArray result;
    if (zip_source_open(buffer_) != 0)
        throw AppError(QStringLiteral("zip: cannot read the archive"));
    // The size is found by seeking to the end. A negative tell gives an empty result, and the read
    // that follows then fails to match size and throws.
    zip_source_seek(buffer_, 0, SEEK_END);
    const zip_int64_t size = zip_source_tell(buffer_);
    zip_source_seek(buffer_, 0, SEEK_SET);
    result.resize(static_cast<qsizetype>(qMax<zip_int64_t>(size, 0)));
    const zip_int64_t read =
        zip_source_read(buffer_, result.data(), static_cast<zip_uint64_t>(result.size()));
    zip_source_close(buffer_);
    if (read != size) throw AppError(QStringLiteral("zip: cannot read the archive"));
    return result;
}

ZipReader::ZipReader(const QByteArray& bytes, QString& reason) : bytes_(bytes) {
    zip_error_t error;
    zip_error_init(&error);
    // bytes_ is the reader's own copy, which the buffer source borrows for as long as zip_ lives.
    zip_ = openArchive(bytes_, ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (zip_) {
        zip_error_fini(&error);
        return;
    }
    // ZIP_ER_EXISTS from the consistency check means two entries share a name. Only that case gets
    // a second open.
    const bool twice = zip_error_code_zip(&error) == ZIP_ER_EXISTS;
    notAZip_ = zip_error_code_zip(&error) == ZIP_ER_NOZIP;
    reason = errorText(&error);
    if (!twice) return;
    // Open once more without the checks only to name the entry that is there twice.
    zip_error_init(&error);
    if (zip_t* loose = openArchive(bytes_, ZIP_RDONLY, &error)) {
        QSet<QByteArray> names;
        const zip_int64_t n = zip_get_num_entries(loose, 0);
        for (zip_int64_t i = 0; i < n && duplicate_.isEmpty(); ++i) {
            const char* name = zip_get_name(loose, static_cast<zip_uint64_t>(i), 0);
            if (name && !names.contains(name))
                names.insert(name);
            else if (name)
                duplicate_ = QString::fromUtf8(name);
        }
        zip_discard(loose);
    }
    zip_error_fini(&error);
    // The name is set to "?" when the loose open fails or finds no byte-identical repeat, so
    // duplicateName still reports the failure.
    if (duplicate_.isEmpty()) duplicate_ = QStringLiteral("?");
}

ZipReader::~ZipReader() {
    if (zip_) zip_discard(zip_);
}

qint64 ZipReader::count() const {
    return zip_ ? zip_get_num_entries(zip_, 0) : 0;
}

ZipEntry ZipReader::entry(qint64 index) const {
    ZipEntry entry;
    zip_stat_t st;
    zip_stat_init(&st);
    // A failed stat gives an unreadable entry with an empty name and zero sizes.
    if (zip_stat_index(zip_, static_cast<zip_uint64_t>(index), 0, &st) != 0) {
        entry.readable = false;
        return entry;
    }
    if (st.valid & ZIP_STAT_NAME) entry.name = QString::fromUtf8(st.name);
    entry.size = (st.valid & ZIP_STAT_SIZE)
                     ? static_cast<qint64>(qMin<zip_uint64_t>(st.size, INT64_MAX))
                     : 0;
    entry.compressedSize = (st.valid & ZIP_STAT_COMP_SIZE)
                               ? static_cast<qint64>(qMin<zip_uint64_t>(st.comp_size, INT64_MAX))
                               : 0;
    // readable needs a stated size, a compression method libzip can decompress, and no encryption.
    entry.readable =
        (st.valid & ZIP_STAT_SIZE) && (st.valid & ZIP_STAT_COMP_METHOD) &&
        zip_compression_method_supported(st.comp_method, 0) &&
        (!(st.valid & ZIP_STAT_ENCRYPTION_METHOD) || st.encryption_method == ZIP_EM_NONE);
    zip_uint8_t opsys = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(zip_, static_cast<zip_uint64_t>(index), 0, &opsys,
                                         &attributes) == 0 &&
        opsys == ZIP_OPSYS_UNIX) {
        const zip_uint32_t type = (attributes >> 16) & UnixFileType;
        // Type 0 is accepted, as is an entry without Unix attributes. For example, 0xA1FF0000
        // gives type 0120000, a link, so the result is false.
        entry.regularOrFolder = type == 0 || type == UnixRegularFile || type == UnixFolder;
    }
    return entry;
}

std::optional<QByteArray> ZipReader::read(qint64 index, qint64 expectedSize) const {
    zip_file_t* file = zip_fopen_index(zip_, static_cast<zip_uint64_t>(index), 0);
    if (!file) return std::nullopt;
    // Asking for one byte more lets a longer stream show up as total > expectedSize, and reading
    // to the stream's end lets libzip check the CRC. For example, expectedSize 10 with 11 bytes
    // decompressed gives nullopt.
    QByteArray bytes(static_cast<qsizetype>(expectedSize + 1), Qt::Uninitialized);
    qint64 total = 0;
    bool failed = false;
    while (total < bytes.size()) {
        const zip_int64_t got =
            zip_fread(file, bytes.data() + total, static_cast<zip_uint64_t>(bytes.size() - total));
        if (got < 0) failed = true;
        if (got <= 0) break;
        total += got;
    }
    zip_fclose(file);
    if (failed || total != expectedSize) return std::nullopt;
    bytes.truncate(static_cast<qsizetype>(total));
    return bytes;
}
