/*
 * Reads the "@"-delimited bit fields of a subscribe template and turns them into the byte range
 * they cover. templateBitFields walks the text one field at a time and keeps at most MaxBitFields
 * of them. bitFieldBytes takes that list, finds the lowest first bit and the highest end bit, and
 * divides both by 8.
 */
#include "topics/template_bit_fields.h"

#include "common/int_read.h"

#include <algorithm>

QList<BitField> templateBitFields(const QString& templateText) {
    QList<BitField> fields;
    const qsizetype firstAt = templateText.indexOf(QLatin1Char('@'));
    if (firstAt < 0) return fields;
    // rest starts with the field's own character, just after an opening "@".
    QStringView rest = QStringView(templateText).mid(firstAt + 1);
    if (!rest.contains(QLatin1Char('@'))) return fields;

    while (!rest.isEmpty()) {
        // The field runs from the second character to the closing "@"; an unclosed field
        // is no field.
        const qsizetype closing = rest.indexOf(QLatin1Char('@'), 1);
        if (closing < 0) break;
        // The field's own character at rest[0] is skipped: "@a3.5@" gives rest "a3.5@", closing 4,
        // field "3.5", so offset 3 and count 5.
        const QStringView field = rest.mid(1, closing - 1);
        const qsizetype dot = field.indexOf(QLatin1Char('.'));
        // Without a dot the whole field is the count and the offset reads as 0, so "@a7@" gives
        // offset 0, count 7.
        const QStringView offsetText = dot < 0 ? QStringView() : field.left(dot);
        const QStringView countText = dot < 0 ? field : field.mid(dot + 1);
        const qint64 offset = decimalOr(offsetText.trimmed(), 0);
        const qint64 count = decimalOr(countText.trimmed(), 0);
        if (count > 0 && fields.size() < MaxBitFields) fields.append(BitField{offset, count});
        // Text between a closing "@" and the next "@" is skipped, so "@a0.8@ then @b8.4@" gives
        // two fields. With no further "@" the walk ends.
        rest = rest.mid(closing + 1);
        const qsizetype nextOpening = rest.indexOf(QLatin1Char('@'));
        rest = nextOpening < 0 ? QStringView() : rest.mid(nextOpening + 1);
    }
    return fields;
}

std::optional<BitFieldBytes> bitFieldBytes(const QString& templateText) {
    const QList<BitField> fields = templateBitFields(templateText);
    if (fields.isEmpty()) return std::nullopt;
    qint64 first = fields.first().offset;
    qint64 last = fields.first().offset + fields.first().count;
    for (const BitField& field : fields) {
        first = std::min(first, field.offset);
        last = std::max(last, field.offset + field.count);
    }
    const qint64 firstByte = first / 8;
    // Fields (3,5) and (12,4) give first 3 and last 16, so firstByte 0 and count 16/8 - 0 + 1 = 3.
    return BitFieldBytes{firstByte, last / 8 - firstByte + 1};
}
