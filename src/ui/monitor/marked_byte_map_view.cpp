/*
 * Paints the byte map and then frames each byte of one area that the chosen rule uses; markRule
 * sets the area and the rule and repaints.
 */
#include "ui/monitor/marked_byte_map_view.h"

#include <QPainter>

void MarkedByteMapView::markRule(ByteArea area, int rule) {
    area_ = area;
    rule_ = rule;
    update();
}

QList<int> MarkedByteMapView::markedBytes() const {
    QList<int> bytes;
    if (rule_ < 0) return bytes;
    const QList<QList<ByteUser>>& cells = map().bytes(area_);
    for (qsizetype b = 0; b < cells.size(); ++b)
        for (const ByteUser& u : cells[b])
            if (u.rule == rule_) {
                bytes.append(static_cast<int>(b));
                break;
            }
    return bytes;
}

void MarkedByteMapView::paintEvent(QPaintEvent* event) {
    ByteMapView::paintEvent(event);
    const QList<int> bytes = markedBytes();
    if (bytes.isEmpty()) return;
    QPainter p(this);
    p.setPen(QPen(QColor(20, 20, 20), 3));
    p.setBrush(Qt::NoBrush);
    for (int b : bytes)
        p.drawRect(cellRect(area_, b).adjusted(1, 1, -2, -2));
}
