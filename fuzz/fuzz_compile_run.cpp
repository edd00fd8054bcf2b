// The whole compile run over a configuration whose ParGen.xml and MQTT_Set_Topic.xml come
// from the fuzzer. The input is split at the first "====MQTT_Set_Topic.xml====": the bytes
// before it are ParGen.xml (no file when there are none), the bytes after it
// MQTT_Set_Topic.xml (no file without the separator). The run either throws AppError and
// leaves the previous image files as they were, or writes a bank1.bin of 2048 bytes with
// a right checksum and a bank2.bin that fits the device.
#include "common/app_error.h"
#include "fuzz_support.h"
#include "images/image_compiler.h"
#include "workspace/workspace.h"

#include <QDir>
#include <QFile>

namespace {

const QByteArray Separator("====MQTT_Set_Topic.xml====");
const QByteArray PreviousBank1("previous bank1");
const QByteArray PreviousBank2("previous bank2");

QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void placeOrRemove(const QString& path, const QByteArray& bytes, bool present) {
    if (present)
        writeInputFile(path, bytes);
    else
        removeFile(path);
}

quint32 checksumOf(const QByteArray& image) {
    quint32 sum = 0;
    for (qsizetype i = 0; i < image.size() - 4; ++i)
        sum += static_cast<uchar>(image[i]);
    return sum;
}

quint32 storedChecksum(const QByteArray& image) {
    const auto* b = reinterpret_cast<const uchar*>(image.constData()) + image.size() - 4;
    return b[0] | b[1] << 8 | b[2] << 16 | quint32(b[3]) << 24;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const QString configurationDir = [] {
        const QString dir = scratchPath(QStringLiteral("Project"));
        QDir().mkpath(QDir(dir).filePath(QStringLiteral("bin")));
        QDir().mkpath(QDir(dir).filePath(QStringLiteral("Certificates")));
        // A certificate that ParGen.xml may name, so its reading is covered too.
        writeInputFile(QDir(dir).filePath(QStringLiteral("Certificates/ca.pem")),
                       "-----BEGIN CERTIFICATE-----\nMIIB\r\n-----END CERTIFICATE-----");
        return dir;
    }();
    static const ConfigurationFiles files = ConfigurationFiles::of(configurationDir);

    const QByteArray input = inputBytes(data, size);
    const qsizetype split = input.indexOf(Separator);
    const QByteArray parGen = split < 0 ? input : input.left(split);
    placeOrRemove(files.parGen, parGen, !parGen.isEmpty());
    placeOrRemove(files.mqttSetTopic, input.mid(split + Separator.size()), split >= 0);
    writeInputFile(files.bank1, PreviousBank1);
    writeInputFile(files.bank2, PreviousBank2);

    ImageCompiler compiler;
    try {
        compiler.compileImages(configurationDir);
    } catch (const AppError& e) {
        if (e.message().isEmpty()) fuzzFailure("an AppError without a message");
        if (fileBytes(files.bank1) != PreviousBank1 || fileBytes(files.bank2) != PreviousBank2)
            fuzzFailure("a failed compile run touched the image files");
        return 0;
    }
    compiler.writeImageFiles();

    const QByteArray bank1 = fileBytes(files.bank1);
    const QByteArray bank2 = fileBytes(files.bank2);
    if (bank1.size() != 2048) fuzzFailure("bank1.bin is not 2048 bytes");
    if (storedChecksum(bank1) != checksumOf(bank1)) fuzzFailure("bank1.bin has a wrong checksum");
    if (bank2.size() < 221 || bank2.size() > ImageCompiler::MqttBufferSize)
        fuzzFailure("bank2.bin has an impossible size", QString::number(bank2.size()));
    if (bank2 != compiler.mqttImageBytes()) fuzzFailure("bank2.bin is not the built image");
    return 0;
}
