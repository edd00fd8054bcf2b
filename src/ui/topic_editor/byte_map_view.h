#pragma once

#include "topics/byte_map.h"

#include <QColor>
#include <QStringList>
#include <QWidget>

class TextTable;

// The PROFIBUS input and output bytes as two grids of cells: each cell is coloured by the
// rules using the byte (one stripe per rule), bytes written by more than one subscribe rule
// are red, unused bytes are pale, and the bytes a rule would use past the byte count follow
// the area as hatched red cells. As many cells per line as the width takes (8 to 32, in
// steps of 8); a legend below. Hovering names the rules; a click reports the rule under the
// pointer.
class ByteMapView : public QWidget {
    Q_OBJECT
public:
    static constexpr int CellsPerLine = 32; // at most
    static constexpr int MinCellsPerLine = 8;
    static constexpr int CellWidth = 30;
    static constexpr int CellHeight = 22;
    // Overlapping rules are a warning (amber); a rule past the byte count an error (red).
    static const QColor OverlapColor;
    static const QColor PastCountColor;
    static const QColor UnusedColor;

    ByteMapView(const TextTable& texts, QWidget* parent = nullptr);

    // Shows a new map; the rules give the mnemonics for the hints.
    void setMap(ByteMap map, const TopicTable& rules);
    const ByteMap& map() const { return map_; }

    // Where a byte is drawn, and the colour of its stripe under a point (tests look at both).
    QRect cellRect(ByteArea area, int byte) const;
    // Where an area's title is drawn, and its text.
    QRect titleRect(ByteArea area) const;
    QString title(ByteArea area) const;
    QColor colorAt(QPoint point) const;
    // The hint of the cell under a point ("" outside the cells).
    QString hintAt(QPoint point) const;
    // A rule's colour: the same rule keeps its colour while the map follows edits.
    static QColor ruleColor(ByteArea area, int rule);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    // The cells drawn per line at the present width.
    int cellsPerLine() const { return cellsPerLineFor(width()); }
    // How much of the map's width is seen (0: all of it): a scroll area narrower than the
    // map's fewest cells a line gives its viewport's, so that the titles wrap to what is seen.
    void setVisibleWidth(int width);

signals:
    void ruleClicked(ByteArea area, int rule);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    struct Hit {
        ByteArea area = ByteArea::Input;
        int byte = -1;
        int user = -1; // index into the byte's users, -1 when none
    };
    Hit hitAt(QPoint point) const;
    static int cellsPerLineFor(int width);
    // The cells of an area: its bytes, then those past the byte count that a rule reaches.
    int cellCount(ByteArea area) const;
    bool pastCount(ByteArea area, int byte) const;
    // The height of an area's title, wrapped to the cells' width.
    int titleHeight(ByteArea area, int perLine) const;
    int areaTop(ByteArea area, int perLine) const;
    int areaHeight(ByteArea area, int perLine) const;
    int legendTop(int perLine) const;
    void paintLegend(QPainter& painter, int top);
    QString ruleText(ByteArea area, const ByteUser& user) const;
    bool overlapped(ByteArea area, int byte) const;

    // The width the titles wrap to: the cells' width, or less where less is seen.
    int titleWrapWidth(int perLine) const;

    const TextTable& texts_;
    int visibleWidth_ = 0;
    ByteMap map_;
    QList<bool> overlapBytes_;
    // Per area, the rules reaching each byte past the byte count (first such byte first).
    QList<QList<int>> pastInputs_;
    QList<QList<int>> pastOutputs_;
    QStringList publishNames_;
    QStringList subscribeNames_;
};
