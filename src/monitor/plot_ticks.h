#pragma once

#include "monitor/plot_axis_range.h"

#include <QList>
#include <QtGlobal>

// Where a plot's axes put their labels and grid lines: at whole steps of a round size, so that
// the labels read as round numbers and round times.

// The step of a value axis that cuts `range` into at most `maxSteps` steps: 1, 2, 2.5 or 5
// times a power of ten, the smallest that does.
double valueTickStep(const PlotAxisRange& range, int maxSteps);

// `range` widened to whole steps of valueTickStep(range, maxSteps) at both ends.
PlotAxisRange roundedValueRange(const PlotAxisRange& range, int maxSteps);

// The whole multiples of `step` within `range` (at most 1,000).
QList<double> valueTicks(const PlotAxisRange& range, double step);

// The decimals a label of a value axis with this step needs: none for whole steps, two for 0.25.
int valueTickDecimals(double step);

// The ticks of a time axis over `range` (milliseconds since the epoch): whole seconds, minutes
// or hours of the local time (`utcOffsetMs` ahead of UTC), at the smallest step of 1, 2, 5,
// 10, 15 or 30 seconds, 1, 2, 5, 10, 15 or 30 minutes, 1, 2, 3, 6, 12 or 24 hours that leaves
// at least `minSpacingMs` between two ticks (none over a range so long that even a day's step
// would give more than 1,000).
QList<double> timeTicks(const PlotAxisRange& range, double minSpacingMs, qint64 utcOffsetMs);
