/*
 * Points stream through one open column at a time. add() finds each point's column and updates
 * that column's low and high; when the column changes, closeColumn() appends them to kept_ in
 * arrival order. take() closes the last column and hands kept_ over.
 */
#include "monitor/min_max_decimator.h"

#include <algorithm>
#include <cmath>
#include <utility>

MinMaxDecimator::MinMaxDecimator(double xFrom, double xTo, int columns)
    : xFrom_(xFrom), width_(xTo - xFrom), columns_(std::max(columns, 1)) {
    kept_.reserve(2 * columns_);
}

int MinMaxDecimator::columnOf(double x) const {
    if (!(width_ > 0)) return 0; // one instant: one column
    // For example, with a span of 0 to 10 over 5 columns, x=4.9 gives floor(2.45)=2, and x=12
    // gives 6, clamped to column 4.
    const double c = std::floor((x - xFrom_) / width_ * columns_);
    return static_cast<int>(std::clamp(c, 0.0, double(columns_ - 1)));
}

void MinMaxDecimator::add(const QPointF& point) {
    if (point.x() < xFrom_) return;
    const int column = columnOf(point.x());
    if (column != column_) {
        closeColumn();
        column_ = column;
        low_ = high_ = point;
        lowFirst_ = true;
        return;
    }
    // Ties keep the earlier point: a flat column stays one point.
    if (point.y() < low_.y()) {
        low_ = point;
        lowFirst_ = false;
    } else if (point.y() > high_.y()) {
        high_ = point;
        lowFirst_ = true;
    }
}

void MinMaxDecimator::closeColumn() {
    if (column_ < 0) return;
    // Low and high are equal only while both are still the column's first point, which is then
    // kept once.
    if (low_ == high_) {
        kept_.append(low_);
    } else if (lowFirst_) {
        kept_.append(low_);
        kept_.append(high_);
    } else {
        kept_.append(high_);
        kept_.append(low_);
    }
    column_ = -1;
}

QList<QPointF> MinMaxDecimator::take() {
    closeColumn();
    return std::exchange(kept_, {});
}
