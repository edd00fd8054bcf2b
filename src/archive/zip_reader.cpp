/*
 * Reads a zip held in memory for the archive import, using ZipFormat's file types and error text.
 * The constructor opens with libzip's consistency checks. When those fail because a name repeats,
 * it opens again without them to find that name. entry then gives each entry's stated name, sizes,
 * readability and Unix type, and read decompresses one entry, refusing any whose length differs
 * from the stated size.
 */
#include "archive/zip_reader.h"

#include "archive/zip_format.h"

#include <QSet>

namespace {

// The source borrows the bytes without copying, and it is freed here only when the open fails.
zip_t* openArchive(const QByteArray& bytes, int flags, zip_error_t* error) {
    zip_source_t* source = zip_source_buffer_create(
        bytes.constData(), static_cast<zip_uint64_t>(bytes.size()), 0, error);
    if (!source) return nullptr;
    zip_t* zip = zip_open_from_source(source, flags, error);
    if (!zip) zip_source_free(source);
    return zip;
}

} // namespace

ZipReader::ZipReader(const QByteArray& bytes, QString& reason) : bytes_(bytes) {
    zip_error_t error;
    zip_error_init(&error);
    zip_ = openArchive(bytes_, ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (zip_) {
        zip_error_fini(&error);
        return;
    }
    const bool twice = zip_error_code_zip(&error) == ZIP_ER_EXISTS;
    notAZip_ = zip_error_code_zip(&error) == ZIP_ER_NOZIP;
    // reason is set on every failure, including a repeated name.
    reason = ZipFormat::errorText(&error);
    if (!twice) return;
    // Open once more without the checks only to name the entry that is there twice.
    zip_error_init(&error);
    if (zip_t* loose = openArchive(bytes_, ZIP_RDONLY, &error)) {
        QSet<QByteArray> names;
        const zip_int64_t n = zip_get_num_entries(loose, 0);
        // The loop stops at the first name seen twice, compared byte for byte as libzip stores it.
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
    // The name is "?" when no repeat is found, so duplicateName stays non-empty after a
    // ZIP_ER_EXISTS failure.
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
    if (zip_stat_index(zip_, static_cast<zip_uint64_t>(index), 0, &st) != 0) {
        entry.readable = false;
        return entry;
    }
    if (st.valid & ZIP_STAT_NAME) entry.name = QString::fromUtf8(st.name);
    // Sizes above INT64_MAX are clamped so they do not wrap negative.
    entry.size = (st.valid & ZIP_STAT_SIZE)
                     ? static_cast<qint64>(qMin<zip_uint64_t>(st.size, INT64_MAX))
                     : 0;
    entry.compressedSize = (st.valid & ZIP_STAT_COMP_SIZE)
                               ? static_cast<qint64>(qMin<zip_uint64_t>(st.comp_size, INT64_MAX))
                               : 0;
    entry.readable =
        (st.valid & ZIP_STAT_SIZE) && (st.valid & ZIP_STAT_COMP_METHOD) &&
        zip_compression_method_supported(st.comp_method, 0) &&
        (!(st.valid & ZIP_STAT_ENCRYPTION_METHOD) || st.encryption_method == ZIP_EM_NONE);
    zip_uint8_t opsys = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(zip_, static_cast<zip_uint64_t>(index), 0, &opsys,
                                         &attributes) == 0 &&
        opsys == ZIP_OPSYS_UNIX) {
        // Only the upper 16 bits hold the Unix mode. A link's type, 0120000, makes regularOrFolder
        // false.
        const zip_uint32_t type = (attributes >> 16) & ZipFormat::UnixFileType;
        entry.regularOrFolder =
            type == 0 || type == ZipFormat::UnixRegularFile || type == ZipFormat::UnixFolder;
    }
    return entry;
}

std::optional<QByteArray> ZipReader::read(qint64 index, qint64 expectedSize) const {
    zip_file_t* file = zip_fopen_index(zip_, static_cast<zip_uint64_t>(index), 0);
    if (!file) return std::nullopt;
    // The read asks for one byte more, so a longer stream gives total > expectedSize and is
    // refused. It also makes the read reach the stream's end, where libzip checks the CRC.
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
