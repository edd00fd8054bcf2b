/*
 * Computes round tick positions for a plot's axes: valueTickStep picks the step that
 * roundedValueRange, valueTicks and valueTickDecimals build on, and timeTicks places labels on the
 * local clock. Degenerate ranges or steps give a fallback or an empty list.
 */
#include "monitor/plot_ticks.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

// Caps the ticks one call returns, so a tiny step over a wide range cannot build a huge list.
constexpr int MaxTicks = 1000;

} // namespace

double valueTickStep(const PlotAxisRange& range, int maxSteps) {
    const double span = range.to - range.from;
    if (!(span > 0) || !std::isfinite(span)) return 1;
    const double raw = span / std::max(1, maxSteps);
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    for (const double multiple : {1.0, 2.0, 2.5, 5.0})
        // (A hair of tolerance: 0.3 / 3 must take the step 0.1.)
        if (multiple * magnitude >= raw * (1 - 1e-9)) return multiple * magnitude;
    // Raw above 5 times its power of ten: 6 gives 10.
    return 10 * magnitude;
}

PlotAxisRange roundedValueRange(const PlotAxisRange& range, int maxSteps) {
    if (!(range.to > range.from)) return {range.from - 1, range.from + 1};
    const double step = valueTickStep(range, maxSteps);
    // The 1e-9 keeps a bound already on a step, such as 0.3 with step 0.1, from being widened by a
    // step through rounding error.
    return {std::floor(range.from / step + 1e-9) * step, std::ceil(range.to / step - 1e-9) * step};
}

QList<double> valueTicks(const PlotAxisRange& range, double step) {
    QList<double> ticks;
    if (!(step > 0) || !(range.to >= range.from)) return ticks;
    const double first = std::ceil(range.from / step - 1e-9);
    const double last = std::floor(range.to / step + 1e-9);
    if (last - first >= MaxTicks) return ticks;
    for (double i = first; i <= last; ++i)
        ticks.append(i == 0 ? 0.0 : i * step); // never "-0"
    return ticks;
}

int valueTickDecimals(double step) {
    if (!(step > 0)) return 0;
    // 0.1 gives one decimal and 5 none; 0.25 first gives one, then the check below finds 2.5 not
    // whole and adds one.
    int decimals = std::max(0, int(-std::floor(std::log10(step) + 1e-9)));
    // 0.25 or 2.5: one more than its power of ten.
    const double scaled = step * std::pow(10.0, decimals);
    if (std::abs(scaled - std::round(scaled)) > 1e-6) ++decimals;
    return decimals;
}

QList<double> timeTicks(const PlotAxisRange& range, double minSpacingMs, qint64 utcOffsetMs) {
    static constexpr qint64 Second = 1000, Minute = 60 * Second, Hour = 60 * Minute;
    static constexpr qint64 Steps[] = {
        Second, 2 * Second, 5 * Second, 10 * Second, 15 * Second, 30 * Second,
        Minute, 2 * Minute, 5 * Minute, 10 * Minute, 15 * Minute, 30 * Minute,
        Hour,   2 * Hour,   3 * Hour,   6 * Hour,    12 * Hour,   24 * Hour};
    QList<double> ticks;
    if (!(range.to > range.from)) return ticks;
    qint64 step = Steps[std::size(Steps) - 1];
    for (const qint64 candidate : Steps)
        if (double(candidate) >= minSpacingMs) {
            step = candidate;
            break;
        }
    if ((range.to - range.from) / double(step) > MaxTicks) return ticks;
    // Whole steps of the local time: from its midnight, as the clock shows it.
    const double offset = double(utcOffsetMs);
    // For a day's step and an offset of +2 h, ticks fall at 22:00 UTC, the local midnight.
    for (double t = std::ceil((range.from + offset) / double(step)) * double(step) - offset;
         t <= range.to; t += double(step))
        ticks.append(t);
    return ticks;
}
