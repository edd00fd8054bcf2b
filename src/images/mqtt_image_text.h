#pragma once

#include "topics/rule_values.h"
#include "topics/template_bit_fields.h"

#include <QString>
#include <optional>

// The text rules of the MQTT image builder.

// allow: the text unchanged; otherwise every line feed, then every carriage return removed.
QString stripLineBreaks(const QString& text, bool allow);

// The data type code of a rule's DataType as readDataType reads it (topics/rule_values.h):
// String 0, Int 1, Float 2, Base64 3, SInt 4; no data type, the empty text included, 0.
quint32 dataTypeCode(const QString& dataType);
quint32 dataTypeCode(const std::optional<RuleDataType>& type);

// The bytes that the bit fields of a subscribe template cover. A bit field is written
// "@", one character of its own, the bit offset, ".", the bit count, "@".
struct BitFieldRange {
    quint32 position = 0;
    quint32 length = 0;
    bool operator==(const BitFieldRange&) const = default;
};
// The range of the fields templateBitFields finds (at most MaxBitFields of them).
std::optional<BitFieldRange> scanBitFields(const QString& templateText);
