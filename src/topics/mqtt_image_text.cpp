/*
 * Turns topic editor text into the numbers the image needs. StripCrLf drops line breaks unless
 * allowed, DataTypeCode maps a type name to its code, and TemplateBitFields reads the bit fields
 * written between @ signs in a template. ScanBitFields reduces those fields to the span of bytes
 * they cover.
 */
#include "topics/mqtt_image_text.h"

#include "common/int_read.h"

#include <algorithm>

QString StripCrLf(const QString& text, bool allow) {
    if (allow) return text;
    QString result = text;
    result.remove(QLatin1Char('\n'));
    result.remove(QLatin1Char('\r'));
    return result;
}

quint32 DataTypeCode(const QString& dataType) {
    // Letter case and surrounding blanks do not matter. An unknown name gives 0, the same code as
    // STRING.
    const QString kind = dataType.trimmed().toUpper();
    if (kind == u"STRING") return 0;
    if (kind == u"INT") return 1;
    if (kind == u"FLOAT") return 2;
    if (kind == u"BASE64") return 3;
    if (kind == u"SINT") return 4;
    return 0;
}

QList<BitField> TemplateBitFields(const QString& templateText) {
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
        const QStringView field = rest.mid(1, closing - 1);
        const qsizetype dot = field.indexOf(QLatin1Char('.'));
        const QStringView offsetText = dot < 0 ? QStringView() : field.left(dot);
        const QStringView countText = dot < 0 ? field : field.mid(dot + 1);
        const qint64 offset = decimalOr(offsetText.trimmed(), 0);
        const qint64 count = decimalOr(countText.trimmed(), 0);
        // Fields whose count is not above zero are dropped, and at most MaxBitFields are kept.
        if (count > 0 && fields.size() < MaxBitFields) fields.append(BitField{offset, count});
        rest = rest.mid(closing + 1);
        const qsizetype nextOpening = rest.indexOf(QLatin1Char('@'));
        // Text between a closing @ and the next @ is skipped, so a lone trailing @ ends the scan.
        rest = nextOpening < 0 ? QStringView() : rest.mid(nextOpening + 1);
    }
    return fields;
}

std::optional<BitFieldRange> ScanBitFields(const QString& templateText) {
    const QList<BitField> fields = TemplateBitFields(templateText);
    if (fields.isEmpty()) return std::nullopt;
    // first is the lowest start bit and last the highest end bit over all fields. A field at
    // offset 10 with count 4 gives bits 10 to 14, byte 1 to byte 1, so the range is {1, 1}.
    qint64 first = fields.first().Offset;
    qint64 last = fields.first().Offset + fields.first().Count;
    for (const BitField& field : fields) {
        first = std::min(first, field.Offset);
        last = std::max(last, field.Offset + field.Count);
    }
    // Integer division truncates toward zero, as the device expects.
    const qint64 firstByte = first / 8;
    const qint64 lastByte = last / 8;
    return BitFieldRange{static_cast<quint32>(firstByte),
                         static_cast<quint32>(lastByte - firstByte + 1)};
}
