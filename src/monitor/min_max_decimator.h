#pragma once

#include <QList>
#include <QPointF>

// Thins a time series for a plot: the span [xFrom, xTo] is cut into `columns` equal columns
// and each column keeps only its lowest and its highest point, in their time order (one
// point when they are the same). A line through what is kept reaches every peak and dip
// of the data at any zoom, with at most two points per column whatever the points fed.
class MinMaxDecimator {
public:
    MinMaxDecimator(double xFrom, double xTo, int columns);

    // Feeds the next point; points come in time order. Points before xFrom are left out,
    // points after xTo count to the last column.
    void add(const QPointF& point);
    // What is kept, in time order; the decimator starts anew.
    QList<QPointF> take();

private:
    int columnOf(double x) const;
    void closeColumn();

    double xFrom_;
    double width_;
    int columns_;
    int column_ = -1; // the open column; -1: none yet
    QPointF low_, high_;
    bool lowFirst_ = true; // the lowest point came before the highest
    QList<QPointF> kept_;
};
