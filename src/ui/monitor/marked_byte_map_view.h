#pragma once

#include "ui/topic_editor/byte_map_view.h"

// The byte map with the bytes of one rule framed: the rule chosen in the monitor.
class MarkedByteMapView : public ByteMapView {
    Q_OBJECT
public:
    using ByteMapView::ByteMapView;

    // rule -1: nothing marked.
    void markRule(ByteArea area, int rule);
    // The bytes framed, in order.
    QList<int> markedBytes() const;
    ByteArea markedArea() const { return area_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ByteArea area_ = ByteArea::Input;
    int rule_ = -1;
};
