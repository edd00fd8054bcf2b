#pragma once

#include "topics/template_bit_fields.h"

#include <QString>
#include <optional>

// The text rules of the MQTT image builder.

// allow: the text unchanged; otherwise every line feed, then every carriage return removed.
QString stripLineBreaks(const QString& text, bool allow);

// The data type code of a rule's DataType, trimmed and upper-cased: "STRING" 0, "INT" 1,
// "FLOAT" 2, "BASE64" 3, "SINT" 4; anything else, the empty text included, 0.
quint32 dataTypeCode(const QString& dataType);

// The bytes that the bit fields of a subscribe template cover. A bit field is written
// "@", one character of its own, the bit offset, ".", the bit count, "@".
struct BitFieldRange {
    quint32 position = 0;
    quint32 length = 0;
    bool operator==(const BitFieldRange&) const = default;
};
// The range of the fields templateBitFields finds (at most MaxBitFields of them).
std::optional<BitFieldRange> scanBitFields(const QString& templateText);
