#pragma once

// The ranges a live plot's axes show. Every change of an axis's range lays out all its
// labels and every series again, which is most of a redraw's cost; so a range is kept while
// the data still fit it well, and a new one leaves room to grow: the axes move in steps
// rather than at every refresh.
struct PlotAxisRange {
    double from = 0;
    double to = 0;
    bool operator==(const PlotAxisRange&) const = default;
};

// The time axis for data from `dataFrom` to `dataTo`: `shown` while it holds the newest point
// and leaves at most a fifth of its span empty before the oldest; otherwise the data's span
// with a fifth of it free after the newest point.
PlotAxisRange timeAxisRange(const PlotAxisRange& shown, double dataFrom, double dataTo);

// The value axis for values from `low` to `high`: `shown` while it holds them all and they
// fill at least half of it; otherwise their span with a tenth of it free on either side (or
// one either side of a single value).
PlotAxisRange valueAxisRange(const PlotAxisRange& shown, double low, double high);
