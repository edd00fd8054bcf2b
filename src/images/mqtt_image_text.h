#pragma once

#include <QString>
#include <optional>

// The text rules of the MQTT image builder.

// allow: the text unchanged; otherwise every line feed, then every carriage return removed.
QString StripCrLf(const QString& text, bool allow);

// The data type code of a rule's DataType, trimmed and upper-cased: "STRING" 0, "INT" 1,
// "FLOAT" 2, "BASE64" 3, "SINT" 4; anything else, the empty text included, 0.
quint32 DataTypeCode(const QString& dataType);

// The bytes that the bit fields of a subscribe template cover. A bit field is written
// "@", one character of its own, the bit offset, ".", the bit count, "@".
struct BitFieldRange {
    quint32 Position = 0;
    quint32 Length = 0;
    bool operator==(const BitFieldRange&) const = default;
};
// At most this many fields are taken from one template; later ones are ignored.
constexpr int MaxBitFields = 101;
std::optional<BitFieldRange> ScanBitFields(const QString& templateText);
