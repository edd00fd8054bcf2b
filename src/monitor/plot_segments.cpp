/*
 * Splits points, in the order given, into runs, starting a new run wherever a gap's start lies
 * between two neighbours (ends included); each run holds at least the point that opened it.
 */
#include "monitor/plot_segments.h"

namespace {

bool gapBetween(const QPointF& before, const QPointF& after, const QList<ConnectionGap>& gaps) {
    for (const ConnectionGap& gap : gaps)
        if (double(gap.fromMs) >= before.x() && double(gap.fromMs) <= after.x()) return true;
    return false;
}

} // namespace

QList<QList<QPointF>> plotSegments(const QList<QPointF>& points, const QList<ConnectionGap>& gaps) {
    QList<QList<QPointF>> segments;
    if (points.isEmpty()) return segments;
    segments.append(QList<QPointF>{points.first()});
    for (qsizetype i = 1; i < points.size(); ++i) {
        // A gap starting exactly on a point's x breaks on both sides of it, so that point stands
        // alone.
        if (gapBetween(points[i - 1], points[i], gaps)) segments.append(QList<QPointF>());
        segments.last().append(points[i]);
    }
    return segments;
}
