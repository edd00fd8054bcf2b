#include "report/image_checksums.h"

#include "images/image_compiler.h"
#include "workspace/workspace.h"

#include <QCryptographicHash>
#include <QFile>

namespace {

QByteArray fileBytes(const QString& path, bool& ok) {
    QFile file(path);
    ok = file.open(QIODevice::ReadOnly);
    return ok ? file.readAll() : QByteArray();
}

} // namespace

ImageChecksums currentImageChecksums(const QString& projectDir) {
    ImageCompiler compiler;
    compiler.CompileImages(projectDir);
    const ProjectFiles files = ProjectFiles::of(projectDir);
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
