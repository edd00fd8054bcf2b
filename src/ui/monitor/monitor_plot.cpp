/*
 * Paints a time-series chart: a title, value and time axes with a grid, grey bands for times
 * without a connection, up to MaxLines coloured lines and a legend in centred rows at the bottom.
 * setPlot stores the lines, clips the gaps to the time range and gives each rule a colour that it
 * keeps across calls through colourOwner_. Every position of text and the plot area are computed
 * lazily by layout() and cached in layout_. The cache is dropped on a change of title, gap name,
 * size or font, and by a setPlot that changes the legend, the ranges or whether gaps exist.
 * paintEvent draws from the cache, mapping values with toPixel.
 */
#include "ui/monitor/monitor_plot.h"

#include "monitor/plot_ticks.h"

#include <QDateTime>
#include <QFontMetricsF>
#include <QPaintEvent>
#include <QPainter>
#include <QPolygonF>
#include <QResizeEvent>

#include <algorithm>
#include <cmath>

namespace {

// Partly transparent, so the grid drawn before the bands still shows through them.
const QColor BandFill(128, 128, 128, 70);
const QColor BandBorder(128, 128, 128, 160);
// Distinct hues of about the same weight, none of them grey.
const QColor LineColours[MonitorPlot::MaxLines] = {
    QColor(0x1f, 0x77, 0xb4), QColor(0xff, 0x7f, 0x0e), QColor(0x2c, 0xa0, 0x2c),
    QColor(0xd6, 0x27, 0x28), QColor(0x94, 0x67, 0xbd), QColor(0x8c, 0x56, 0x4b),
    QColor(0xe3, 0x77, 0xc2), QColor(0x17, 0xbe, 0xcf)};

// The milliseconds are rounded to the nearest one and shown as local clock time.
QString timeLabel(double ms) {
    return QDateTime::fromMSecsSinceEpoch(qint64(std::llround(ms)))
        .toString(QStringLiteral("HH:mm:ss"));
}

} // namespace

MonitorPlot::MonitorPlot(QWidget* parent) : QWidget(parent) {
    // -1 marks a colour slot that no rule holds.
    colourOwner_.fill(-1);
    // A range of now from the start, so that the empty plot shows times.
    const double now = double(QDateTime::currentMSecsSinceEpoch());
    time_ = {now - 1000, now};
    // paintEvent fills the whole rectangle with the Base colour, so Qt need not clear the
    // background first.
    setAttribute(Qt::WA_OpaquePaintEvent); // every pixel is painted
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

QColor MonitorPlot::lineColour(int index) {
    // An index past the end takes the last colour, and a negative one takes the first.
    return LineColours[std::clamp(index, 0, MaxLines - 1)];
}

void MonitorPlot::setTitle(const QString& title) {
    title_ = title;
    layout_.reset();
    update();
}

void MonitorPlot::setGapName(const QString& name) {
    gapName_ = name;
    layout_.reset();
    update();
}

void MonitorPlot::resizeEvent(QResizeEvent* event) {
    layout_.reset();
    QWidget::resizeEvent(event);
}

void MonitorPlot::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange) layout_.reset();
    QWidget::changeEvent(event);
}

void MonitorPlot::setPlot(QList<Line> lines, const PlotAxisRange& time, const PlotAxisRange& values,
                          const QList<PlotAxisRange>& gaps) {
    // With at most MaxLines lines, a free slot always exists for each waiting line below.
    if (lines.size() > MaxLines) lines.resize(MaxLines);
    // A rule plotted before keeps its colour; a new one takes the first colour free.
    std::array<int, MaxLines> owner;
    owner.fill(-1);
    QList<int> waiting;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const auto kept = std::find(colourOwner_.begin(), colourOwner_.end(), lines[i].rule);
        if (kept == colourOwner_.end()) {
            waiting.append(int(i));
            continue;
        }
        const auto slot = int(kept - colourOwner_.begin());
        owner[slot] = lines[i].rule;
        lines[i].colour = lineColour(slot);
    }
    for (int i : waiting) {
        const auto slot = int(std::find(owner.begin(), owner.end(), -1) - owner.begin());
        owner[slot] = lines[i].rule;
        lines[i].colour = lineColour(slot);
    }
    colourOwner_ = owner;
    // The legend and the axes stay as they are while only the values move.
    bool sameLegend = lines.size() == lines_.size();
    for (qsizetype i = 0; sameLegend && i < lines.size(); ++i)
        sameLegend = lines[i].name == lines_[i].name && lines[i].colour == lines_[i].colour;
    const bool hadGaps = !gaps_.isEmpty();
    lines_ = std::move(lines);
    gaps_.clear();
    for (const PlotAxisRange& gap : gaps) {
        // Example: with time 100 to 200, the gap 50 to 120 becomes 100 to 120, and the gap 210 to
        // 230 is dropped because its end is not after its start.
        const PlotAxisRange shown{std::max(gap.from, time.from), std::min(gap.to, time.to)};
        if (shown.to > shown.from) gaps_.append(shown);
    }
    // A change in whether gaps exist adds or removes the band's legend entry, so the layout is
    // recomputed.
    if (!sameLegend || time != time_ || values != values_ || hadGaps != !gaps_.isEmpty())
        layout_.reset();
    time_ = time;
    values_ = values;
    update();
}

QFont MonitorPlot::titleFont() const {
    QFont f = font();
    f.setBold(true);
    // A font sized in pixels reports a point size of -1, so it only becomes bold.
    if (f.pointSizeF() > 0) f.setPointSizeF(f.pointSizeF() * 1.15);
    return f;
}

QPointF MonitorPlot::toPixel(const QRectF& area, const QPointF& value) const {
    const double timeSpan = time_.to - time_.from;
    const double valueSpan = values_.to - values_.from;
    // A zero span would divide by zero; such a value is put in the middle instead. y is measured
    // up from the bottom.
    const double x = timeSpan > 0 ? (value.x() - time_.from) / timeSpan : 0.5;
    const double y = valueSpan > 0 ? (value.y() - values_.from) / valueSpan : 0.5;
    return {area.left() + x * area.width(), area.bottom() - y * area.height()};
}

const MonitorPlot::Layout& MonitorPlot::layout() const {
    // Computed on the first use after a reset and reused by every later paint.
    if (!layout_) layout_ = computeLayout();
    return *layout_;
}

MonitorPlot::Layout MonitorPlot::computeLayout() const {
    Layout l;
    const QFontMetricsF metrics(font());
    const double line = metrics.height();
    // The margin is half a text line, rounded; the whole box is inset by it at the sides and by
    // half of it at the top and bottom.
    const double margin = std::round(line / 2);
    const QRectF whole = QRectF(rect()).adjusted(margin, margin / 2, -margin, -margin / 2);
    double top = whole.top();
    if (!title_.isEmpty()) {
        const QFontMetricsF titleMetrics(titleFont());
        l.titleBox = QRectF(whole.left(), top, whole.width(), titleMetrics.height());
        l.title.setText(titleMetrics.elidedText(title_, Qt::ElideRight, whole.width()));
        l.title.prepare(QTransform(), titleFont());
        top = l.titleBox.bottom() + margin / 2;
    }

    // The legend: one entry per line and one for the bands, in centred rows at the bottom.
    const double swatch = std::round(line * 0.7);
    const double spacing = line;
    // Names are elided to the width without swatch and gap, but never below three line heights.
    const double longestText = std::max(line * 3, whole.width() - swatch - 4);
    for (const Line& plotted : lines_)
        l.legend.append(LegendEntry{plotted.colour,
                                    metrics.elidedText(plotted.name, Qt::ElideMiddle, longestText),
                                    false,
                                    {},
                                    {}});
    if (!gaps_.isEmpty())
        l.legend.append(LegendEntry{
            BandFill, metrics.elidedText(gapName_, Qt::ElideRight, longestText), true, {}, {}});
    QList<QList<int>> rows;
    QList<double> rowWidths;
    // Rows fill from the left; each width starts at -spacing, so the first entry adds no spacing.
    // Example: width 300, spacing 16, entries 120, 120 and 80 give rows of 256 and 80.
    for (qsizetype i = 0; i < l.legend.size(); ++i) {
        const double width = swatch + 4 + metrics.horizontalAdvance(l.legend[i].text);
        l.legend[i].box.setSize({width, line});
        if (rows.isEmpty() || rowWidths.last() + spacing + width > whole.width()) {
            rows.append(QList<int>());
            rowWidths.append(-spacing);
        }
        rows.last().append(int(i));
        rowWidths.last() += spacing + width;
    }
    // The legend rows take one line height each from the bottom.
    double bottom = whole.bottom() - rows.size() * line;
    for (qsizetype r = 0; r < rows.size(); ++r) {
        // A row is centred; one wider than the box starts at its left edge.
        double x = whole.left() + std::max(0.0, (whole.width() - rowWidths[r]) / 2);
        for (int i : rows[r]) {
            l.legend[i].box.moveTopLeft({x, bottom + r * line});
            x += l.legend[i].box.width() + spacing;
        }
    }
    for (LegendEntry& entry : l.legend) {
        entry.shown.setText(entry.text);
        entry.shown.prepare(QTransform(), font());
    }
    // Half a margin separates the legend from the time labels.
    if (!rows.isEmpty()) bottom -= margin / 2;

    // The value axis: as many labels as fit one above the other with room between them.
    const double timeLabelWidth = metrics.horizontalAdvance(QStringLiteral("00:00:00"));
    top += line / 2; // the highest label stands half above the area
    // One line and 3 pixels below the area are left for the time labels and ticks; the area keeps
    // at least 1 pixel of height.
    const double areaBottom = std::max(top + 1, bottom - line - 3);
    // One label per 1.8 lines: with 180 pixels and a 16-pixel line, 180 / 28.8 gives 6 steps.
    const int maxSteps = std::max(1, int((areaBottom - top) / (line * 1.8)));
    const double step = valueTickStep(values_, maxSteps);
    const int decimals = valueTickDecimals(step);
    double labelWidth = 0;
    for (double value : valueTicks(values_, step)) {
        const QString text = QString::number(value, 'f', decimals);
        labelWidth = std::max(labelWidth, metrics.horizontalAdvance(text));
        l.valueLabels.append(Label{value, text, {}, {}});
    }
    // The area starts 6 pixels right of the widest value label.
    const double left = whole.left() + labelWidth + 6;
    // Half a time label stays free on the right, so a label centred on the last tick fits.
    const double right = std::max(left + 1, whole.right() - timeLabelWidth / 2);
    l.area = QRectF(QPointF(left, top), QPointF(right, areaBottom));
    for (Label& label : l.valueLabels) {
        // at holds the value until here and the pixel y from here on.
        label.at = toPixel(l.area, {time_.from, label.at}).y();
        label.shown.setText(label.text);
        label.shown.prepare(QTransform(), font());
        label.topLeft = {l.area.left() - 6 - label.shown.size().width(),
                         label.at - label.shown.size().height() / 2};
    }

    // The time axis: whole seconds or minutes, with room for each label.
    const double timeSpan = time_.to - time_.from;
    if (timeSpan > 0) {
        // The label width plus one line, turned into milliseconds: 76 pixels in a 400-pixel area
        // over 60000 ms gives 11400 ms.
        const double minSpacingMs = (timeLabelWidth + line) * timeSpan / l.area.width();
        // The local offset from UTC at the range start, in milliseconds, is passed on to
        // timeTicks.
        const qint64 offset =
            qint64(QDateTime::fromMSecsSinceEpoch(qint64(time_.from)).offsetFromUtc()) * 1000;
        for (double t : timeTicks(time_, minSpacingMs, offset)) {
            Label label{toPixel(l.area, {t, values_.from}).x(), timeLabel(t), {}, {}};
            label.shown.setText(label.text);
            label.shown.prepare(QTransform(), font());
            label.topLeft = {label.at - label.shown.size().width() / 2, l.area.bottom() + 3};
            // A label at the very start would run under the value axis's lowest label.
            if (label.topLeft.x() < l.area.left() - 4) continue;
            l.timeLabels.append(label);
        }
    }
    return l;
}

QRectF MonitorPlot::plotArea() const {
    return layout().area;
}

QStringList MonitorPlot::timeLabels() const {
    QStringList texts;
    for (const Label& label : layout().timeLabels)
        texts.append(label.text);
    return texts;
}

QStringList MonitorPlot::valueLabels() const {
    QStringList texts;
    for (const Label& label : layout().valueLabels)
        texts.append(label.text);
    return texts;
}

QSize MonitorPlot::minimumSizeHint() const {
    return {160, 140};
}

QSize MonitorPlot::sizeHint() const {
    return {450, 300};
}

void MonitorPlot::paintEvent(QPaintEvent*) {
    const Layout& l = layout();
    const QRectF& area = l.area;
    // The same line height as in computeLayout, so the swatches match the legend boxes.
    const double line = QFontMetricsF(font()).height();
    const QColor text = palette().color(QPalette::Text);
    QColor grid = text;
    grid.setAlpha(36);
    QColor frame = text;
    frame.setAlpha(110);

    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Base));
    p.setPen(text);
    if (!title_.isEmpty()) {
        p.setFont(titleFont());
        const QSizeF size = l.title.size();
        p.drawStaticText(QPointF(l.titleBox.center().x() - size.width() / 2,
                                 l.titleBox.center().y() - size.height() / 2),
                         l.title);
        p.setFont(font());
    }

    // The grid and the labels of both axes.
    p.setPen(grid);
    for (const Label& label : l.valueLabels)
        p.drawLine(QPointF(area.left(), label.at), QPointF(area.right(), label.at));
    for (const Label& label : l.timeLabels)
        p.drawLine(QPointF(label.at, area.top()), QPointF(label.at, area.bottom()));
    p.setPen(frame);
    // Tick marks reach 3 pixels below the area, down to where the time labels start.
    for (const Label& label : l.timeLabels)
        p.drawLine(QPointF(label.at, area.bottom()), QPointF(label.at, area.bottom() + 3));
    p.setPen(text);
    for (const Label& label : l.valueLabels)
        p.drawStaticText(label.topLeft, label.shown);
    for (const Label& label : l.timeLabels)
        p.drawStaticText(label.topLeft, label.shown);

    // The times without a connection.
    for (const PlotAxisRange& gap : gaps_) {
        // The gaps were clipped to the time range in setPlot, so the bands stay inside the area.
        const double from = toPixel(area, {gap.from, 0}).x();
        const double to = toPixel(area, {gap.to, 0}).x();
        const QRectF band(QPointF(from, area.top()), QPointF(to, area.bottom()));
        p.fillRect(band, BandFill);
        p.setPen(BandBorder);
        p.drawLine(band.topLeft(), band.bottomLeft());
        p.drawLine(band.topRight(), band.bottomRight());
    }
    p.setPen(frame);
    p.drawRect(area);

    // The lines: a one-pixel cosmetic pen takes the painter's fast way for smoothed lines.
    p.save();
    // The clip reaches one pixel past the area, so lines at the extreme values are not cut in
    // half.
    p.setClipRect(area.adjusted(-1, -1, 1, 1));
    p.setRenderHint(QPainter::Antialiasing);
    // One polygon is reused for every piece, resized each time.
    QPolygonF polygon;
    for (const Line& plotted : lines_) {
        QPen pen(plotted.colour, 1);
        pen.setCosmetic(true);
        p.setPen(pen);
        // The brush only fills the dots; drawPolyline does not fill.
        p.setBrush(plotted.colour);
        for (const QList<QPointF>& piece : plotted.pieces) {
            if (piece.size() == 1) { // a value alone between two gaps: a dot
                p.drawEllipse(toPixel(area, piece.first()), 1.5, 1.5);
                continue;
            }
            polygon.resize(piece.size());
            for (qsizetype i = 0; i < piece.size(); ++i)
                polygon[i] = toPixel(area, piece[i]);
            p.drawPolyline(polygon);
        }
    }
    p.restore();

    // The legend.
    const double swatch = std::round(line * 0.7);
    for (const LegendEntry& entry : l.legend) {
        const QRectF box(entry.box.left(), entry.box.center().y() - swatch / 2, swatch, swatch);
        p.fillRect(box, entry.colour);
        // Band swatches get the grey band border, and line swatches a darker shade of their own
        // colour.
        p.setPen(entry.band ? BandBorder : entry.colour.darker(130));
        p.drawRect(box);
        p.setPen(text);
        p.drawStaticText(
            QPointF(box.right() + 4, entry.box.center().y() - entry.shown.size().height() / 2),
            entry.shown);
    }
}
