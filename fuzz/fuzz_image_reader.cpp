// The device images read back from bytes that come from anywhere (an archive, a colleague, a
// device). The same input is read as bank1.bin and as bank2.bin. Each read either gives the
// values or throws AppError naming the image and an offset within it; nothing is read past
// the bytes given, and nothing is made from a count the size does not allow.
#include "common/app_error.h"
#include "fuzz_support.h"
#include "image_reader/image_reader.h"

#include <cstdlib>

namespace {

// The offset an error names lies within the bytes (or is their end).
void checkRefusal(const AppError& e, const QString& name, qint64 size) {
    const QString prefix = name + QStringLiteral(": offset ");
    if (!e.message().startsWith(prefix)) std::abort();
    bool ok = false;
    const qint64 offset = e.message().mid(prefix.size()).section(u' ', 0, 0).toLongLong(&ok);
    if (!ok || offset < 0 || offset > std::max(size, MaxMqttImageBytes)) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString bank1 = QStringLiteral("bank1.bin");
    const QString bank2 = QStringLiteral("bank2.bin");
    try {
        ImageContents contents;
        readParamImage(bytes, bank1, contents);
        if (bytes.size() != ParamImageBytes || contents.parameters.isEmpty()) std::abort();
    } catch (const AppError& e) {
        checkRefusal(e, bank1, bytes.size());
    }
    try {
        ImageContents contents;
        readMqttImage(bytes, bank2, contents);
        // Each rule takes at least 43 (subscribe) or 49 (publish) bytes of the image.
        if (contents.mqttLength != bytes.size() ||
            43 * contents.subscribe.size() + 49 * contents.publish.size() > bytes.size())
            std::abort();
    } catch (const AppError& e) {
        checkRefusal(e, bank2, bytes.size());
    }
    return 0;
}
