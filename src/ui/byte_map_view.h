#pragma once

#include "topics/byte_map.h"

#include <QColor>
#include <QStringList>
#include <QWidget>

class TextTable;

// The PROFIBUS input and output bytes as two grids of cells: each cell is coloured by the
// rules using the byte (one stripe per rule), bytes written by more than one subscribe rule
// are red, unused bytes are pale. Hovering names the rules; a click reports the rule under
// the pointer.
class ByteMapView : public QWidget {
    Q_OBJECT
public:
    static constexpr int CellsPerLine = 32;
    static constexpr int CellWidth = 30;
    static constexpr int CellHeight = 22;
    static const QColor OverlapColor;
    static const QColor UnusedColor;

    ByteMapView(const TextTable& texts, QWidget* parent = nullptr);

    // Shows a new map; the rules give the mnemonics for the hints.
    void setMap(ByteMap map, const TopicTable& rules);
    const ByteMap& map() const { return map_; }

    // Where a byte is drawn, and the colour of its stripe under a point (tests look at both).
    QRect cellRect(ByteArea area, int byte) const;
    QColor colorAt(QPoint point) const;
    // The hint of the cell under a point ("" outside the cells).
    QString hintAt(QPoint point) const;
    // A rule's colour: the same rule keeps its colour while the map follows edits.
    static QColor ruleColor(ByteArea area, int rule);

    QSize sizeHint() const override;

signals:
    void ruleClicked(ByteArea area, int rule);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    struct Hit {
        ByteArea area = ByteArea::Input;
        int byte = -1;
        int user = -1; // index into the byte's users, -1 when none
    };
    Hit hitAt(QPoint point) const;
    int areaTop(ByteArea area) const;
    int areaHeight(ByteArea area) const;
    QString title(ByteArea area) const;
    QString ruleText(ByteArea area, const ByteUser& user) const;
    bool overlapped(ByteArea area, int byte) const;

    const TextTable& texts_;
    ByteMap map_;
    QStringList publishNames_;
    QStringList subscribeNames_;
};
