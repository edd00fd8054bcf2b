#pragma once

#include "monitor/monitor_store.h"

#include <QList>
#include <QPointF>

// A rule's plotted values (x: milliseconds since the epoch) in pieces, broken wherever a loss
// of the connection began between two of them: a line drawn across a gap would show values
// that nobody saw. Empty pieces are left out.
QList<QList<QPointF>> plotSegments(const QList<QPointF>& points, const QList<ConnectionGap>& gaps);
