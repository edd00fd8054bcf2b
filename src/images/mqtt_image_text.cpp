/*
 * Small helpers that turn rule texts into image values: line-break removal, data type codes, and
 * the byte range covered by a subscribe template's bit fields.
 */
#include "images/mqtt_image_text.h"

#include "common/line_breaks.h"
#include "topics/rule_values.h"

#include <algorithm>

QString stripLineBreaks(const QString& text, bool allow) {
    return allow ? text : withoutLineBreaks(text);
}

quint32 dataTypeCode(const std::optional<RuleDataType>& type) {
    for (const DataTypeName& name : dataTypeNames())
        if (type == name.type) return name.imageCode;
    // No match, including no data type at all, gives 0, the same code as String.
    return 0;
}

quint32 dataTypeCode(const QString& dataType) {
    return dataTypeCode(readDataType(dataType));
}

std::optional<BitFieldRange> scanBitFields(const QString& templateText) {
    const std::optional<BitFieldBytes> bytes = bitFieldBytes(templateText);
    if (!bytes) return std::nullopt;
    // The first byte and the byte count become position and length, which subscribeRecord puts in
    // place of the rule's own values.
    return BitFieldRange{static_cast<quint32>(bytes->first), static_cast<quint32>(bytes->count)};
}
