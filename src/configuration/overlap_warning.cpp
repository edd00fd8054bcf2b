#include "configuration/overlap_warning.h"

#include "common/text_index.h"
#include "texts/text_table.h"

// Rows are listed as given, joined by commas. A range of one byte is shown as that number alone:
// firstByte 4 and lastByte 5 give "4-5", while 4 and 4 give "4".
QString overlapWarning(const RuleOverlap& overlap, const TextTable& texts) {
    QStringList rows;
    for (int row : overlap.rows)
        rows.append(QString::number(row));
    const QString bytes =
        overlap.firstByte == overlap.lastByte
            ? QString::number(overlap.firstByte)
            : QStringLiteral("%1-%2").arg(overlap.firstByte).arg(overlap.lastByte);
    return texts.text(TextRulesOverlap).arg(rows.join(QStringLiteral(", ")), bytes);
}

QStringList overlapWarnings(const QList<RuleOverlap>& overlaps, const TextTable& texts) {
    QStringList lines;
    for (const RuleOverlap& overlap : overlaps)
        lines.append(overlapWarning(overlap, texts));
    return lines;
}
