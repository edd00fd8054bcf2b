/*
 * Draws the byte map as two stacked grids, input then output, each under a wrapped title, with a
 * legend below. setMap copies the map, keeps the mnemonics for the hints and, from the OutsideArea
 * findings, lists for each cell past the byte count the rules that reach it. Every position is
 * worked out again on each query from cellsPerLine and the present width, through areaTop,
 * titleHeight and cellRect. hitAt maps a point back to an area, a byte and a stripe. colorAt,
 * hintAt and mousePressEvent all build on hitAt, so drawing and hit-testing share one geometry.
 */
#include "ui/topic_editor/byte_map_view.h"

#include "common/text_index.h"
#include "texts/text_table.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>
#include <functional>

#include <cmath>

namespace {

// Layout in pixels: the border round everything, the least height of an area title, the gap
// between the areas and before the legend, and the height of one legend line.
constexpr int Margin = 8;
constexpr int TitleHeight = 22;
constexpr int AreaGap = 10;
constexpr int LegendLine = 20;
// Past the byte count, at most this many cells are drawn per area.
constexpr int MaxPastCells = 256;

// Rounds up: 33 cells at 32 a line take (33 + 31) / 32 = 2 lines, and 0 cells take 0 lines.
int lines(qsizetype cells, int perLine) {
    return int((cells + perLine - 1) / perLine);
}

// The hatched past-count look, used for cells and for the legend swatch: a white ground, red
// diagonal hatching and a 2-pixel red frame inset by one pixel; save and restore keep the wide pen
// from reaching the caller's next drawing.
void fillPast(QPainter& painter, const QRect& cell) {
    painter.fillRect(cell, Qt::white);
    painter.fillRect(cell, QBrush(ByteMapView::PastCountColor, Qt::BDiagPattern));
    painter.save();
    painter.setPen(QPen(ByteMapView::PastCountColor, 2));
    painter.drawRect(cell.adjusted(1, 1, -1, -1));
    painter.restore();
}

} // namespace

const QColor ByteMapView::OverlapColor = QColor(0xFF, 0xA0, 0x00);
const QColor ByteMapView::PastCountColor = QColor(0xE5, 0x39, 0x35);
const QColor ByteMapView::UnusedColor = QColor(0xF2, 0xF2, 0xF2);

ByteMapView::ByteMapView(const TextTable& texts, QWidget* parent) : QWidget(parent), texts_(texts) {
    setObjectName(QStringLiteral("ByteMapView"));
    setMouseTracking(true);
    // The height follows the width: fewer cells per line need more lines.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void ByteMapView::setMap(ByteMap map, const TopicTable& rules) {
    map_ = std::move(map);
    publishNames_.clear();
    for (const PublishRule& rule : rules.publish)
        publishNames_.append(rule.mnemonic);
    subscribeNames_.clear();
    for (const SubscribeRule& rule : rules.subscribe)
        subscribeNames_.append(rule.mnemonic);
    // The past lists are indexed by byte minus the area's byte count, so index 0 is the first byte
    // beyond the area. Each finding is clipped to start at the count and to end at most
    // MaxPastCells cells later. With a count of 16, a finding over bytes 14 to 20 fills indexes 0
    // to 4, and bytes 14 and 15 are skipped as inside the area. The resize leaves empty lists for
    // gaps, and these still count as cells.
    pastInputs_.clear();
    pastOutputs_.clear();
    for (const MapFinding& finding : map_.findings) {
        if (finding.kind != MapFindingKind::OutsideArea) continue;
        QList<QList<int>>& past = finding.area == ByteArea::Input ? pastInputs_ : pastOutputs_;
        const qint64 count = map_.bytes(finding.area).size();
        const qint64 last = qMin(finding.lastByte, count + MaxPastCells - 1);
        for (qint64 byte = qMax(finding.firstByte, count); byte <= last; ++byte) {
            if (past.size() <= byte - count) past.resize(byte - count + 1);
            past[byte - count].append(finding.rules);
        }
    }
    // The height for a width depends on the cell counts just changed, so the layout is asked again
    // before the repaint.
    updateGeometry();
    update();
}

QColor ByteMapView::ruleColor(ByteArea area, int rule) {
    // Hues spread by the golden angle, kept away from the red past the byte count; pale, apart
    // from the full amber of overlaps.
    const double turn = std::fmod(rule * 137.508 + (area == ByteArea::Output ? 40.0 : 0.0), 300.0);
    return QColor::fromHsvF(float((30.0 + turn) / 360.0), rule % 2 ? 0.30f : 0.45f, 0.97f);
}

int ByteMapView::cellsPerLineFor(int width) {
    // Rounds down to a multiple of MinCellsPerLine and bounds the result to 8 to 32. A width of
    // 600 fits (600 − 16) / 30 = 19 cells, so 16 are drawn. A width of 100 fits 2 cells and still
    // gets 8, so the cells then run past the width.
    const int fits = (width - 2 * Margin) / CellWidth;
    return qBound(MinCellsPerLine, fits / MinCellsPerLine * MinCellsPerLine, CellsPerLine);
}

int ByteMapView::cellCount(ByteArea area) const {
    // Includes the empty gap lists past the count, so each index up to the farthest byte reached
    // is drawn.
    return int(map_.bytes(area).size() +
               (area == ByteArea::Input ? pastInputs_ : pastOutputs_).size());
}

bool ByteMapView::pastCount(ByteArea area, int byte) const {
    return byte >= map_.bytes(area).size();
}

// An unchanged width returns early, so no layout pass or repaint is asked for.
void ByteMapView::setVisibleWidth(int width) {
    if (width == visibleWidth_) return;
    visibleWidth_ = width;
    updateGeometry();
    update();
}

int ByteMapView::titleWrapWidth(int perLine) const {
    const int cells = perLine * CellWidth;
    // When a visible width is set, titles wrap to it less both margins, bounded to at least 1 and
    // at most the cells' width. At 8 cells a line the cells are 240 wide, so a visible width of
    // 200 wraps titles at 184.
    return visibleWidth_ > 0 ? qBound(1, visibleWidth_ - 2 * Margin, cells) : cells;
}

int ByteMapView::titleHeight(ByteArea area, int perLine) const {
    // Wrapped, not cut: a narrow pane at a large scale shows the whole title on more lines.
    const QRect wrapped = fontMetrics().boundingRect(QRect(0, 0, titleWrapWidth(perLine), 1 << 20),
                                                     Qt::TextWordWrap, title(area));
    return qMax(TitleHeight, wrapped.height() + 6);
}

int ByteMapView::areaHeight(ByteArea area, int perLine) const {
    return titleHeight(area, perLine) + lines(cellCount(area), perLine) * CellHeight;
}

// Output sits below input, so its top moves with the input's cell count and with the input title's
// wrapping.
int ByteMapView::areaTop(ByteArea area, int perLine) const {
    return area == ByteArea::Input ? Margin
                                   : Margin + areaHeight(ByteArea::Input, perLine) + AreaGap;
}

int ByteMapView::legendTop(int perLine) const {
    return areaTop(ByteArea::Output, perLine) + areaHeight(ByteArea::Output, perLine) + AreaGap;
}

int ByteMapView::heightForWidth(int width) const {
    // Six legend lines: the legend's title and five items.
    return legendTop(cellsPerLineFor(width)) + 6 * LegendLine + Margin;
}

// Sized for the full 32 cells a line: 2 × 8 + 32 × 30 = 976 pixels wide.
QSize ByteMapView::sizeHint() const {
    return {2 * Margin + CellsPerLine * CellWidth,
            heightForWidth(2 * Margin + CellsPerLine * CellWidth)};
}

QSize ByteMapView::minimumSizeHint() const {
    // Eight cells a line: 2 × 8 + 8 × 30 = 256 pixels wide.
    const int width = 2 * Margin + MinCellsPerLine * CellWidth;
    return {width, heightForWidth(width)};
}

QRect ByteMapView::titleRect(ByteArea area) const {
    const int perLine = cellsPerLine();
    return {Margin, areaTop(area, perLine), titleWrapWidth(perLine), titleHeight(area, perLine)};
}

QRect ByteMapView::cellRect(ByteArea area, int byte) const {
    const int perLine = cellsPerLine();
    const int top = areaTop(area, perLine) + titleHeight(area, perLine);
    return {Margin + (byte % perLine) * CellWidth, top + (byte / perLine) * CellHeight, CellWidth,
            CellHeight};
}

bool ByteMapView::overlapped(ByteArea area, int byte) const {
    // Only output bytes are checked for overlap; input cells never take the overlap colour here.
    return area == ByteArea::Output && map_.isOverlap(byte);
}

ByteMapView::Hit ByteMapView::hitAt(QPoint point) const {
    const int perLine = cellsPerLine();
    // Input is tried first. A point below the input's last cell gives a byte at or past its cell
    // count, and a point above the output cells fails the output's top check, so points in titles,
    // gaps and the legend give the default Hit with byte −1.
    for (ByteArea area : {ByteArea::Input, ByteArea::Output}) {
        const int top = areaTop(area, perLine) + titleHeight(area, perLine);
        if (point.y() < top || point.x() < Margin) continue;
        const int column = (point.x() - Margin) / CellWidth;
        const int line = (point.y() - top) / CellHeight;
        const int byte = line * perLine + column;
        if (column >= perLine || byte >= cellCount(area)) continue;
        Hit hit{area, byte, -1};
        if (pastCount(area, byte)) {
            hit.user = 0; // the first rule reaching it
            return hit;
        }
        const QList<ByteUser>& users = map_.bytes(area)[byte];
        if (!users.isEmpty()) {
            const int x = point.x() - cellRect(area, byte).left();
            // Picks the stripe under the pointer the same way paintEvent splits the cell: with 3
            // users, x = 25 gives 25 × 3 / 30 = 2, the third stripe. The clamp keeps x = 29 or
            // more inside the list.
            hit.user = int(qMin<qsizetype>(x * users.size() / CellWidth, users.size() - 1));
        }
        return hit;
    }
    return {};
}

QColor ByteMapView::colorAt(QPoint point) const {
    const Hit hit = hitAt(point);
    if (hit.byte < 0) return {};
    // Uses the same order as paintEvent: past count, then overlap, then unused, then the rule's
    // stripe. An overlapped cell is drawn all amber, so its stripes give no colour.
    if (pastCount(hit.area, hit.byte)) return PastCountColor;
    if (overlapped(hit.area, hit.byte)) return OverlapColor;
    if (hit.user < 0) return UnusedColor;
    return ruleColor(hit.area, map_.bytes(hit.area)[hit.byte][hit.user].rule);
}

QString ByteMapView::title(ByteArea area) const {
    return texts_.text(area == ByteArea::Input ? TextInputTitle : TextOutputTitle);
}

QString ByteMapView::ruleText(ByteArea area, const ByteUser& user) const {
    const QStringList& names = area == ByteArea::Input ? publishNames_ : subscribeNames_;
    QString text = texts_.text(area == ByteArea::Input ? TextPublishRule : TextSubscribeRule) +
                   QString::number(user.rule + 1);
    const QString name = names.value(user.rule);
    if (!name.isEmpty()) text += QStringLiteral(" (%1)").arg(name);
    if (user.bits != 0xFF)
        text += QStringLiteral(", ") + texts_.text(TextBits) + bitRanges(user.bits);
    return text;
}

QString ByteMapView::hintAt(QPoint point) const {
    const Hit hit = hitAt(point);
    if (hit.byte < 0) return {};
    QStringList lines{texts_.text(hit.area == ByteArea::Input ? TextInputByte : TextOutputByte) +
                      QString::number(hit.byte)};
    // A past cell lists each rule reaching it as a whole byte, then the past-count text filled in
    // with the area's byte count.
    if (pastCount(hit.area, hit.byte)) {
        const qsizetype count = map_.bytes(hit.area).size();
        const QList<QList<int>>& past = hit.area == ByteArea::Input ? pastInputs_ : pastOutputs_;
        for (int rule : past[hit.byte - count])
            lines.append(ruleText(hit.area, ByteUser{rule, 0xFF}));
        lines.append(texts_.text(TextPastCount).arg(count));
        return lines.join(u'\n');
    }
    const QList<ByteUser>& users = map_.bytes(hit.area)[hit.byte];
    for (const ByteUser& user : users)
        lines.append(ruleText(hit.area, user));
    if (users.isEmpty()) lines.append(texts_.text(TextNoRule));
    if (overlapped(hit.area, hit.byte)) {
        // Whole bytes written twice are said to be bytes; bit fields, bits.
        const bool wholeBytes = std::all_of(users.cbegin(), users.cend(),
                                            [](const ByteUser& u) { return u.bits == 0xFF; });
        lines.append(texts_.text(wholeBytes ? TextOverlapBytes : TextOverlap));
    }
    return lines.join(u'\n');
}

void ByteMapView::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    QFont small = font();
    // The numbers in the cells use four fifths of the widget's font, and at least 8 pixels when
    // the font is sized in pixels.
    if (small.pixelSize() > 0)
        small.setPixelSize(qMax(8, small.pixelSize() * 4 / 5));
    else
        small.setPointSizeF(small.pointSizeF() * 0.8);
    const int perLine = cellsPerLine();
    for (ByteArea area : {ByteArea::Input, ByteArea::Output}) {
        painter.setPen(palette().windowText().color());
        painter.setFont(font());
        painter.drawText(titleRect(area), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap,
                         title(area));
        painter.setFont(small);
        const QList<QList<ByteUser>>& bytes = map_.bytes(area);
        for (int byte = 0; byte < cellCount(area); ++byte) {
            const QRect cell = cellRect(area, byte);
            if (!event->rect().intersects(cell)) continue; // large areas: draw what is exposed
            const bool past = pastCount(area, byte);
            const bool overlap = overlapped(area, byte);
            if (past) {
                fillPast(painter, cell);
            } else if (overlap) {
                painter.fillRect(cell, OverlapColor);
            } else if (bytes[byte].isEmpty()) {
                painter.fillRect(cell, UnusedColor);
            } else {
                const QList<ByteUser>& users = bytes[byte];
                for (int u = 0; u < users.size(); ++u) {
                    // The edges come from integer division, so the stripes together cover exactly
                    // the cell. Four users split 30 pixels at 0, 7, 15, 22 and 30.
                    const int left = cell.left() + u * CellWidth / int(users.size());
                    const int right = cell.left() + (u + 1) * CellWidth / int(users.size());
                    painter.fillRect(QRect(left, cell.top(), right - left, CellHeight),
                                     ruleColor(area, users[u].rule));
                }
            }
            // Past cells keep their red frame and get no grey grid line over it.
            if (!past) {
                painter.setPen(QColor(0xB0, 0xB0, 0xB0));
                painter.drawRect(cell.adjusted(0, 0, -1, -1));
            }
            painter.setPen(QColor(0x40, 0x40, 0x40));
            painter.drawText(cell, Qt::AlignCenter, QString::number(byte));
        }
    }
    paintLegend(painter, legendTop(perLine));
}

void ByteMapView::paintLegend(QPainter& painter, int top) {
    painter.setFont(font());
    painter.setPen(palette().windowText().color());
    painter.drawText(QRect(Margin, top, width() - 2 * Margin, LegendLine),
                     Qt::AlignLeft | Qt::AlignVCenter, texts_.text(TextLegend));
    // Each swatch is twice as wide as it is high (28 by 14) and sits 3 pixels down in its 20-pixel
    // line, with the text 8 pixels to its right.
    const int swatch = LegendLine - 6;
    const int textLeft = Margin + 2 * swatch + 8;
    const auto item = [&](int line, int text, const std::function<void(const QRect&)>& draw) {
        const int y = top + line * LegendLine;
        const QRect box(Margin, y + 3, 2 * swatch, swatch);
        draw(box);
        painter.setPen(QColor(0xB0, 0xB0, 0xB0));
        painter.drawRect(box.adjusted(0, 0, -1, -1));
        painter.setPen(palette().windowText().color());
        painter.drawText(QRect(textLeft, y, width() - textLeft - Margin, LegendLine),
                         Qt::AlignLeft | Qt::AlignVCenter, texts_.text(text));
    };
    item(1, TextLegendRule, [&](const QRect& box) {
        for (int i = 0; i < 4; ++i)
            painter.fillRect(QRect(box.left() + i * box.width() / 4, box.top(), box.width() / 4 + 1,
                                   box.height()),
                             ruleColor(ByteArea::Input, i));
    });
    item(2, TextLegendShared, [&](const QRect& box) {
        painter.fillRect(QRect(box.left(), box.top(), box.width() / 2, box.height()),
                         ruleColor(ByteArea::Output, 0));
        painter.fillRect(
            QRect(box.center().x(), box.top(), box.width() - box.width() / 2, box.height()),
            ruleColor(ByteArea::Output, 1));
    });
    item(3, TextNoRule, [&](const QRect& box) { painter.fillRect(box, UnusedColor); });
    item(4, TextLegendOverlap, [&](const QRect& box) { painter.fillRect(box, OverlapColor); });
    item(5, TextLegendPast, [&](const QRect& box) { fillPast(painter, box); });
}

bool ByteMapView::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const QString hint = hintAt(help->pos());
        if (hint.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), hint, this);
        // The tooltip is handled here in full: an empty hint hides any shown tip, and returning
        // true keeps the base class from showing the widget's own tooltip.
        return true;
    }
    return QWidget::event(event);
}

void ByteMapView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    update(); // the cells per line follow the width
}

void ByteMapView::mousePressEvent(QMouseEvent* event) {
    const Hit hit = hitAt(event->position().toPoint());
    // Other buttons, points off the cells and unused cells go to the base class, so only a cell
    // with a rule reports a click.
    if (event->button() != Qt::LeftButton || hit.byte < 0 || hit.user < 0) {
        QWidget::mousePressEvent(event);
        return;
    }
    if (pastCount(hit.area, hit.byte)) {
        const QList<QList<int>>& past = hit.area == ByteArea::Input ? pastInputs_ : pastOutputs_;
        // A past cell reports the first rule listed as reaching it.
        emit ruleClicked(hit.area, past[hit.byte - map_.bytes(hit.area).size()].value(0));
        return;
    }
    emit ruleClicked(hit.area, map_.bytes(hit.area)[hit.byte][hit.user].rule);
}
