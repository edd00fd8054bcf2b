#pragma once

#include "monitor/plot_axis_range.h"

#include <QColor>
#include <QList>
#include <QPointF>
#include <QStaticText>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <array>
#include <optional>

// The live monitor's plot, drawn with QPainter: the plotted rules' values over time as lines
// (at most MaxLines, each in a colour of its own that it keeps while it stays plotted), the
// times without a connection as grey bands, a time axis labelled at whole seconds or minutes,
// a value axis labelled at round numbers, a title above and a legend below. It draws what it
// is given; the ranges and the thinned values come from the monitor's store.
class MonitorPlot : public QWidget {
    Q_OBJECT
public:
    static constexpr int MaxLines = 8;

    struct Line {
        int rule = -1;                // the rule's place in the store: it keeps its colour by it
        QString name;                 // in the legend
        QList<QList<QPointF>> pieces; // x: milliseconds since the epoch; broken at gaps
        QColor colour;                // given by the plot
    };

    explicit MonitorPlot(QWidget* parent = nullptr);

    void setTitle(const QString& title);
    // The legend's entry of the grey bands.
    void setGapName(const QString& name);
    // What to draw: the lines (a rule plotted before keeps its colour), the axes' ranges and
    // the times without a connection (milliseconds since the epoch; cut to the time range).
    void setPlot(QList<Line> lines, const PlotAxisRange& time, const PlotAxisRange& values,
                 const QList<PlotAxisRange>& gaps);

    const QList<Line>& lines() const { return lines_; }
    const QList<PlotAxisRange>& gapBands() const { return gaps_; }
    PlotAxisRange timeRange() const { return time_; }
    PlotAxisRange valueRange() const { return values_; }
    QString title() const { return title_; }
    // The rectangle the lines are drawn in, for the current size and contents.
    QRectF plotArea() const;
    // The labels of the axes as drawn now.
    QStringList timeLabels() const;
    QStringList valueLabels() const;

    // The colours of the lines, distinct from each other and from the bands' grey.
    static QColor lineColour(int index);

    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // Texts are laid out once for each layout (QStaticText), which a redraw with new values
    // keeps: it changes only with the size, the font, the axes' ranges or the legend.
    struct Label {
        double at; // the pixel: x for the time axis, y for the value axis
        QString text;
        QStaticText shown;
        QPointF topLeft; // of the shown text
    };
    struct LegendEntry {
        QColor colour;
        QString text; // elided to fit
        bool band = false;
        QRectF box; // where it is drawn
        QStaticText shown;
    };
    struct Layout {
        QRectF titleBox;
        QStaticText title;
        QRectF area;
        QList<Label> timeLabels;
        QList<Label> valueLabels;
        QList<LegendEntry> legend;
    };
    const Layout& layout() const;
    Layout computeLayout() const;
    QFont titleFont() const;
    QPointF toPixel(const QRectF& area, const QPointF& value) const;

    QString title_;
    QString gapName_;
    QList<Line> lines_;
    PlotAxisRange time_;
    PlotAxisRange values_{0, 1};
    QList<PlotAxisRange> gaps_;
    std::array<int, MaxLines> colourOwner_; // the rule each colour is given to, or -1
    mutable std::optional<Layout> layout_;  // reset by whatever changes it
};
