#pragma once

#include <QList>
#include <QString>
#include <optional>

// The bit fields of a subscribe template: a bit field is written "@", one character of its
// own, the bit offset, ".", the bit count, "@". The image builder takes the bytes they
// cover as the rule's range; the byte map takes their bits.

// One bit field as written: its first bit and its bit count (always above 0).
struct BitField {
    qint64 offset = 0;
    qint64 count = 0;
    bool operator==(const BitField&) const = default;
};

// At most this many fields are taken from one template; later ones are ignored.
constexpr int MaxBitFields = 101;

// The fields of a template in template order; offsets and counts that are not integers
// read as 0, and fields with no bits are left out.
QList<BitField> templateBitFields(const QString& templateText);

// The bytes the fields of a template cover: from the byte of the lowest bit to the byte of
// the bit just past the highest one (bit numbers divided by 8, truncated toward zero, as the
// device expects). Nothing for a template without bit fields.
struct BitFieldBytes {
    qint64 first = 0;
    qint64 count = 0;
};
std::optional<BitFieldBytes> bitFieldBytes(const QString& templateText);
