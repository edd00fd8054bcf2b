#include "common/file_stamp.h"

#include <QCryptographicHash>
#include <QFile>

FileStamp FileStamp::of(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&file);
    return {true, hash.result()};
}
