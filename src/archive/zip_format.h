#pragma once

#include <QString>

#include <zip.h>

// What the zip writer and reader share: the Unix file type in an entry's external attributes
// (upper 16 bits), the zip format's own values whatever the system the program runs on, and
// libzip's error text.
namespace ZipFormat {
inline constexpr zip_uint32_t UnixFileType = 0170000;
inline constexpr zip_uint32_t UnixRegularFile = 0100000;
inline constexpr zip_uint32_t UnixFolder = 0040000;

// The text of a libzip error, which it then frees.
inline QString errorText(zip_error_t* error) {
    const QString text = QString::fromUtf8(zip_error_strerror(error));
    zip_error_fini(error);
    return text;
}
} // namespace ZipFormat
