/*
 * Draws the input and output byte areas as grids of numbered cells, one above the other, each cell
 * coloured by the rules that use it. setMap stores the map and each rule's name in rule order,
 * then resizes the widget. Painting, tooltips and clicks all rely on the same geometry from
 * areaTop and cellRect. hitAt turns a point back into an area, a byte and a user, matching the
 * equal slices paintEvent draws for bytes that several rules share. Overlap marking applies only
 * to the output area.
 */
#include "ui/byte_map_view.h"

#include "texts/text_table.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QToolTip>

#include <cmath>

namespace {

constexpr int Margin = 8;
constexpr int TitleHeight = 22;
constexpr int AreaGap = 10;

constexpr int TextInputTitle = 5045;
constexpr int TextOutputTitle = 5046;
constexpr int TextInputByte = 5047;
constexpr int TextOutputByte = 5048;
constexpr int TextPublishRule = 5049;
constexpr int TextSubscribeRule = 5050;
constexpr int TextNoRule = 5051;
constexpr int TextOverlap = 5052;
constexpr int TextBits = 5053;

// Rounds up: CellsPerLine + 1 bytes take two lines, and no bytes take none.
int lines(qsizetype bytes) {
    return int((bytes + ByteMapView::CellsPerLine - 1) / ByteMapView::CellsPerLine);
}

} // namespace

const QColor ByteMapView::OverlapColor = QColor(0xE5, 0x39, 0x35);
const QColor ByteMapView::UnusedColor = QColor(0xF2, 0xF2, 0xF2);

ByteMapView::ByteMapView(const TextTable& texts, QWidget* parent) : QWidget(parent), texts_(texts) {
    setObjectName(QStringLiteral("ByteMapView"));
    setMouseTracking(true);
}

// The name lists are indexed by rule number, the same index ByteUser's rule holds.
void ByteMapView::setMap(ByteMap map, const TopicTable& rules) {
    map_ = std::move(map);
    publishNames_.clear();
    for (const PublishRule& rule : rules.publish)
        publishNames_.append(rule.Mnemonic);
    subscribeNames_.clear();
    for (const SubscribeRule& rule : rules.subscribe)
        subscribeNames_.append(rule.Mnemonic);
    setMinimumSize(sizeHint());
    updateGeometry();
    update();
}

QColor ByteMapView::ruleColor(ByteArea area, int rule) {
    // Hues spread by the golden angle, kept away from the red of overlaps.
    const double turn = std::fmod(rule * 137.508 + (area == ByteArea::Output ? 40.0 : 0.0), 300.0);
    return QColor::fromHsvF(float((30.0 + turn) / 360.0), rule % 2 ? 0.30f : 0.45f, 0.97f);
}

int ByteMapView::areaHeight(ByteArea area) const {
    return TitleHeight + lines(map_.bytes(area).size()) * CellHeight;
}

int ByteMapView::areaTop(ByteArea area) const {
    // The output area starts below the whole input area and the gap, so its top moves with the
    // number of input bytes.
    return area == ByteArea::Input ? Margin : Margin + areaHeight(ByteArea::Input) + AreaGap;
}

QSize ByteMapView::sizeHint() const {
    return {2 * Margin + CellsPerLine * CellWidth,
            areaTop(ByteArea::Output) + areaHeight(ByteArea::Output) + Margin};
}

QRect ByteMapView::cellRect(ByteArea area, int byte) const {
    const int top = areaTop(area) + TitleHeight;
    // Bytes fill each line left to right, CellsPerLine per line, below the area's title.
    return {Margin + (byte % CellsPerLine) * CellWidth, top + (byte / CellsPerLine) * CellHeight,
            CellWidth, CellHeight};
}

bool ByteMapView::overlapped(ByteArea area, int byte) const {
    // Only output bytes can be flagged; input bytes never show as overlaps.
    return area == ByteArea::Output && map_.isOverlap(byte);
}

ByteMapView::Hit ByteMapView::hitAt(QPoint point) const {
    for (ByteArea area : {ByteArea::Input, ByteArea::Output}) {
        const int top = areaTop(area) + TitleHeight;
        const qsizetype count = map_.bytes(area).size();
        // A point in the output area also passes this test for the input area, but its byte number
        // there lies beyond the input count, so the loop goes on to the output area.
        if (point.y() < top || point.x() < Margin) continue;
        const int column = (point.x() - Margin) / CellWidth;
        const int line = (point.y() - top) / CellHeight;
        const int byte = line * CellsPerLine + column;
        if (column >= CellsPerLine || byte >= count) continue;
        const QList<ByteUser>& users = map_.bytes(area)[byte];
        Hit hit{area, byte, -1};
        if (!users.isEmpty()) {
            const int x = point.x() - cellRect(area, byte).left();
            // The cell is split into equal slices, one per user. With two users, x below CellWidth
            // / 2 picks user 0, and the clamp keeps the rightmost pixel on the last user.
            hit.user = int(qMin<qsizetype>(x * users.size() / CellWidth, users.size() - 1));
        }
        return hit;
    }
    // A point outside every cell gives the default Hit.
    return {};
}

QColor ByteMapView::colorAt(QPoint point) const {
    const Hit hit = hitAt(point);
    if (hit.byte < 0) return {};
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
    // value returns an empty string for a rule with no stored name, so no name is added.
    const QString name = names.value(user.rule);
    if (!name.isEmpty()) text += QStringLiteral(" (%1)").arg(name);
    // A mask other than 0xFF, all eight bits, adds the bit ranges after the rule.
    if (user.bits != 0xFF)
        text += QStringLiteral(", ") + texts_.text(TextBits) + bitRanges(user.bits);
    return text;
}

QString ByteMapView::hintAt(QPoint point) const {
    const Hit hit = hitAt(point);
    if (hit.byte < 0) return {};
    QStringList lines{texts_.text(hit.area == ByteArea::Input ? TextInputByte : TextOutputByte) +
                      QString::number(hit.byte)};
    const QList<ByteUser>& users = map_.bytes(hit.area)[hit.byte];
    for (const ByteUser& user : users)
        lines.append(ruleText(hit.area, user));
    if (users.isEmpty()) lines.append(texts_.text(TextNoRule));
    if (overlapped(hit.area, hit.byte)) lines.append(texts_.text(TextOverlap));
    return lines.join(u'\n');
}

void ByteMapView::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    QFont small = font();
    // Cell numbers use four fifths of the widget font, at least 8 pixels when the font is sized in
    // pixels; pixelSize is -1 for a point-sized font.
    if (small.pixelSize() > 0)
        small.setPixelSize(qMax(8, small.pixelSize() * 4 / 5));
    else
        small.setPointSizeF(small.pointSizeF() * 0.8);
    for (ByteArea area : {ByteArea::Input, ByteArea::Output}) {
        painter.setPen(palette().windowText().color());
        painter.setFont(font());
        painter.drawText(QRect(Margin, areaTop(area), CellsPerLine * CellWidth, TitleHeight),
                         Qt::AlignLeft | Qt::AlignVCenter, title(area));
        painter.setFont(small);
        const QList<QList<ByteUser>>& bytes = map_.bytes(area);
        for (int byte = 0; byte < bytes.size(); ++byte) {
            const QRect cell = cellRect(area, byte);
            if (!event->rect().intersects(cell)) continue; // large areas: draw what is exposed
            const QList<ByteUser>& users = bytes[byte];
            const bool overlap = overlapped(area, byte);
            if (overlap) {
                painter.fillRect(cell, OverlapColor);
            } else if (users.isEmpty()) {
                painter.fillRect(cell, UnusedColor);
            } else {
                for (int u = 0; u < users.size(); ++u) {
                    // Integer slice edges: each slice starts where the previous one ended, so
                    // three users on one cell leave no gap between slices.
                    const int left = cell.left() + u * CellWidth / int(users.size());
                    const int right = cell.left() + (u + 1) * CellWidth / int(users.size());
                    painter.fillRect(QRect(left, cell.top(), right - left, CellHeight),
                                     ruleColor(area, users[u].rule));
                }
            }
            painter.setPen(QColor(0xB0, 0xB0, 0xB0));
            // Shrinking by one pixel keeps the one-pixel border inside the cell's own rectangle.
            painter.drawRect(cell.adjusted(0, 0, -1, -1));
            painter.setPen(overlap ? Qt::white : QColor(0x40, 0x40, 0x40));
            painter.drawText(cell, Qt::AlignCenter, QString::number(byte));
        }
    }
}

bool ByteMapView::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const QString hint = hintAt(help->pos());
        // An empty hint, for a point outside every cell, hides any tooltip still shown.
        if (hint.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), hint, this);
        return true;
    }
    return QWidget::event(event);
}

void ByteMapView::mousePressEvent(QMouseEvent* event) {
    const Hit hit = hitAt(event->position().toPoint());
    // Only a left click on a byte that some rule uses emits; every other press goes to QWidget.
    if (event->button() != Qt::LeftButton || hit.byte < 0 || hit.user < 0) {
        QWidget::mousePressEvent(event);
        return;
    }
    emit ruleClicked(hit.area, map_.bytes(hit.area)[hit.byte][hit.user].rule);
}
