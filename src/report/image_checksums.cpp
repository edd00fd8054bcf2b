/*
 * Tells whether the two bank files on disk match what the configuration compiles to now, and
 * hashes them only then: the images are compiled in memory, and each file must exist and equal its
 * image byte for byte.
 */
#include "report/image_checksums.h"

#include "common/app_error.h"
#include "common/file_read.h"
#include "images/image_compiler.h"
#include "workspace/workspace.h"

#include <QCryptographicHash>

namespace {

QByteArray fileBytes(const QString& path, bool& ok) {
    try {
        const std::optional<QByteArray> bytes = readFileIfPresent(path);
        // When readFileIfPresent yields nothing, ok is false; a present but empty file gives ok
        // with no bytes.
        ok = bytes.has_value();
        return bytes.value_or(QByteArray());
    } catch (const AppError&) {
        ok = false; // a link or an unreadable file is no current image
        return {};
    }
}

} // namespace

ImageChecksums currentImageChecksums(const ConfigurationSnapshot& configuration) {
    ImageCompiler compiler;
    compiler.compileImages(configuration);
    const ConfigurationFiles& files = configuration.files;
    bool ok1 = false;
    bool ok2 = false;
    const QByteArray bank1 = fileBytes(files.bank1, ok1);
    const QByteArray bank2 = fileBytes(files.bank2, ok2);
    ImageChecksums sums;
    sums.current =
        ok1 && ok2 && bank1 == compiler.paramImageBytes() && bank2 == compiler.mqttImageBytes();
    if (sums.current) {
        sums.bank1Sha256 = QCryptographicHash::hash(bank1, QCryptographicHash::Sha256);
        sums.bank2Sha256 = QCryptographicHash::hash(bank2, QCryptographicHash::Sha256);
    }
    return sums;
}
