#include "common/file_stamp.h"

#include <QCryptographicHash>
#include <QFile>

FileStamp FileStamp::of(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    // The stamp never leaves the program, so any collision-resistant hash does; BLAKE2b is
    // several times faster than SHA-256 here, which counts when an editor opens a large file.
    QCryptographicHash hash(QCryptographicHash::Blake2b_256);
    hash.addData(&file);
    return {true, hash.result()};
}
