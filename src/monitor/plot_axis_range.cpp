/*
 * Keeps a live plot's shown axis range while the data still fit it, and otherwise returns a new
 * range with headroom; a zero or reversed shown range is always replaced.
 */
#include "monitor/plot_axis_range.h"

namespace {

double spanOf(const PlotAxisRange& range) {
    return range.to - range.from;
}

} // namespace

PlotAxisRange timeAxisRange(const PlotAxisRange& shown, double dataFrom, double dataTo) {
    const double dataSpan = dataTo - dataFrom;
    const bool holdsNewest = shown.from <= dataFrom && dataTo <= shown.to;
    const bool littleEmptyBefore = dataFrom - shown.from <= spanOf(shown) / 5;
    const bool notTooWide = spanOf(shown) <= dataSpan * 1.5;
    // Shown 0..120 with data 10..100 stays, since 10 is within 24 of empty space and 120 ≤ 135;
    // data 30..100 leaves 30 empty and gives 30..114.
    if (spanOf(shown) > 0 && holdsNewest && littleEmptyBefore && notTooWide) return shown;
    return {dataFrom, dataTo + dataSpan / 5};
}

PlotAxisRange valueAxisRange(const PlotAxisRange& shown, double low, double high) {
    const double dataSpan = high - low;
    const bool holdsAll = shown.from <= low && high <= shown.to;
    // A single value keeps only the narrow range it was given.
    const bool fillsHalf = dataSpan > 0 ? dataSpan * 2 >= spanOf(shown) : spanOf(shown) <= 2;
    if (spanOf(shown) > 0 && holdsAll && fillsHalf) return shown;
    const double margin = dataSpan > 0 ? dataSpan / 10 : 1;
    return {low - margin, high + margin};
}
