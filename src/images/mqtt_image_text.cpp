#include "images/mqtt_image_text.h"

#include "common/int_read.h"
#include "common/line_breaks.h"

#include <algorithm>

QString stripLineBreaks(const QString& text, bool allow) {
    return allow ? text : withoutLineBreaks(text);
}

quint32 dataTypeCode(const QString& dataType) {
    const QString kind = dataType.trimmed().toUpper();
    if (kind == u"STRING") return 0;
    if (kind == u"INT") return 1;
    if (kind == u"FLOAT") return 2;
    if (kind == u"BASE64") return 3;
    if (kind == u"SINT") return 4;
    return 0;
}

std::optional<BitFieldRange> scanBitFields(const QString& templateText) {
    const std::optional<BitFieldBytes> bytes = bitFieldBytes(templateText);
    if (!bytes) return std::nullopt;
    return BitFieldRange{static_cast<quint32>(bytes->first), static_cast<quint32>(bytes->count)};
}
