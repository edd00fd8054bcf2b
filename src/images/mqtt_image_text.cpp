#include "images/mqtt_image_text.h"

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
    const QString kind = dataType.trimmed().toUpper();
    if (kind == u"STRING") return 0;
    if (kind == u"INT") return 1;
    if (kind == u"FLOAT") return 2;
    if (kind == u"BASE64") return 3;
    if (kind == u"SINT") return 4;
    return 0;
}

std::optional<BitFieldRange> ScanBitFields(const QString& templateText) {
    const qsizetype firstAt = templateText.indexOf(QLatin1Char('@'));
    if (firstAt < 0) return std::nullopt;
    // rest starts with the field's own character, just after an opening "@".
    QStringView rest = QStringView(templateText).mid(firstAt + 1);
    if (!rest.contains(QLatin1Char('@'))) return std::nullopt;

    int recorded = 0;
    qint64 first = 0;
    qint64 last = 0;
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
        if (count > 0 && recorded < MaxBitFields) {
            first = recorded == 0 ? offset : std::min(first, offset);
            last = recorded == 0 ? offset + count : std::max(last, offset + count);
            ++recorded;
        }
        rest = rest.mid(closing + 1);
        const qsizetype nextOpening = rest.indexOf(QLatin1Char('@'));
        rest = nextOpening < 0 ? QStringView() : rest.mid(nextOpening + 1);
    }
    if (recorded == 0) return std::nullopt;
    // Integer division truncates toward zero, as the device expects.
    const qint64 firstByte = first / 8;
    const qint64 lastByte = last / 8;
    return BitFieldRange{static_cast<quint32>(firstByte),
                         static_cast<quint32>(lastByte - firstByte + 1)};
}
