#include "report/report_pdf.h"

#include "report/report_document.h"

#include <QBuffer>
#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QLineF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRectF>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Device units per inch: fine enough that rounding never shows, small enough for quick
// arithmetic.
constexpr int Resolution = 720;

double mm(double millimetres) {
    return millimetres / 25.4 * Resolution;
}

double pt(double points) {
    return points / 72.0 * Resolution;
}

const QColor TextColor(0, 0, 0);
const QColor AlertColor(176, 0, 0);
const QColor GridColor(128, 128, 128);
const QColor TitleFill(230, 230, 230);
const QColor FooterColor(90, 90, 90);

enum FaceId {
    Title,
    Heading,
    Subheading,
    Body,
    BodyBold,
    Cell,
    CellBold,
    CellMono,
    Footer,
    FaceCount
};

// A font measured on the PDF writer. Advances are summed per character, which is exact
// because kerning and shaping are off (PreferNoShaping also keeps "fi" and "ff" two
// letters a reader can search for and copy).
class Face {
public:
    Face(const QString& family, QFont::StyleHint hint, double points, bool bold,
         QPaintDevice* device)
        : font_(family), metrics_(QFont(), device) {
        font_.setStyleHint(hint);
        font_.setStyleStrategy(QFont::PreferNoShaping);
        font_.setKerning(false);
        font_.setPointSizeF(points);
        font_.setBold(bold);
        metrics_ = QFontMetricsF(font_, device);
    }

    const QFont& font() const { return font_; }
    double ascent() const { return metrics_.ascent(); }
    double lineHeight() const { return metrics_.height() + metrics_.leading() * 0.5; }

    double advance(char32_t c) const {
        auto found = advances_.constFind(c);
        if (found != advances_.cend()) return *found;
        const double width = metrics_.horizontalAdvance(QString::fromUcs4(&c, 1));
        advances_.insert(c, width);
        return width;
    }

    double width(QStringView text) const {
        double sum = 0;
        for (char32_t c : text.toUcs4())
            sum += advance(c);
        return sum;
    }

private:
    QFont font_;
    QFontMetricsF metrics_;
    mutable QHash<char32_t, double> advances_;
};

// Where a line may end: after a blank, or after a separator within a topic, a path or a
// list.
bool breaksAfter(QChar c) {
    switch (c.unicode()) {
    case ' ':
    case '/':
    case '-':
    case '_':
    case ',':
    case ';':
    case ':':
    case '.':
    case '&':
    case '?':
    case '=':
    case '}':
        return true;
    default:
        return false;
    }
}

// The text in lines no wider than width: broken at a line break, after a blank or a
// separator, and anywhere in a word longer than the line. Control characters show as
// blanks.
QStringList wrapText(const Face& face, const QString& text, double width) {
    QStringList lines;
    QString line;
    double lineWidth = 0;
    qsizetype breakAt = -1; // in line: the length up to the last place it may end
    auto finishLine = [&](qsizetype length) {
        QString head = line.left(length);
        while (head.endsWith(QLatin1Char(' ')))
            head.chop(1);
        lines.append(head);
        line.remove(0, length);
        while (line.startsWith(QLatin1Char(' ')))
            line.remove(0, 1);
        lineWidth = face.width(line);
        breakAt = -1;
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        QChar c = text.at(i);
        if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
            continue;
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r')) {
            finishLine(line.size());
            continue;
        }
        if (c.unicode() < 0x20 || c.unicode() == 0x7F) c = QLatin1Char(' ');
        char32_t code = c.unicode();
        QString piece(c);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            code = QChar::surrogateToUcs4(c, text.at(i + 1));
            piece.append(text.at(++i));
        }
        const double advance = face.advance(code);
        if (lineWidth + advance > width && !line.isEmpty() && c != QLatin1Char(' ')) {
            finishLine(breakAt > 0 ? breakAt : line.size());
        }
        line += piece;
        lineWidth += advance;
        if (breaksAfter(c)) breakAt = line.size();
    }
    if (!line.isEmpty() || lines.isEmpty()) lines.append(line);
    return lines;
}

// What the layout leaves for the painter, page by page.
struct TextOp {
    QPointF at; // left end of the baseline
    QString text;
    quint8 face;
    bool alert;
};

struct PageOps {
    QList<QRectF> fills;
    QList<QLineF> lines;
    QList<QLineF> heavyLines;
    QList<TextOp> texts;
};

// A table cell in lines, ready to be placed.
struct CellLines {
    QStringList lines;
    quint8 face = Cell;
    bool alert = false;
};

class Layout {
public:
    explicit Layout(QPaintDevice* device) {
        faces_.reserve(FaceCount);
        const QString sans = QStringLiteral("sans-serif");
        faces_.append(Face(sans, QFont::SansSerif, 22, true, device));
        faces_.append(Face(sans, QFont::SansSerif, 14, true, device));
        faces_.append(Face(sans, QFont::SansSerif, 11, true, device));
        faces_.append(Face(sans, QFont::SansSerif, 9, false, device));
        faces_.append(Face(sans, QFont::SansSerif, 9, true, device));
        faces_.append(Face(sans, QFont::SansSerif, 7.5, false, device));
        faces_.append(Face(sans, QFont::SansSerif, 7.5, true, device));
        faces_.append(Face(QStringLiteral("monospace"), QFont::TypeWriter, 7.5, false, device));
        faces_.append(Face(sans, QFont::SansSerif, 7.5, false, device));
        left_ = mm(ReportPage::LeftMm);
        right_ = mm(ReportPage::WidthMm - ReportPage::RightMm);
        top_ = mm(ReportPage::TopMm);
        bottom_ = mm(ReportPage::HeightMm - ReportPage::BottomMm);
        newPage();
    }

    void run(const ReportDocument& document) {
        const QList<ReportBlock>& blocks = document.blocks;
        for (qsizetype i = 0; i < blocks.size(); ++i)
            place(blocks, i);
    }

    const QList<PageOps>& pages() const { return pages_; }
    const Face& face(int id) const { return faces_.at(id); }

private:
    QList<Face> faces_;
    QList<PageOps> pages_;
    double left_ = 0;
    double right_ = 0;
    double top_ = 0;
    double bottom_ = 0;
    double y_ = 0;

    static constexpr double CellPadX = 2.0 * Resolution / 72; // 2 pt
    static constexpr double CellPadY = 1.2 * Resolution / 72;

    double textWidth() const { return right_ - left_; }
    bool atPageTop() const { return y_ <= top_; }
    PageOps& page() { return pages_.last(); }

    void newPage() {
        pages_.append(PageOps());
        y_ = top_;
    }

    // Space above a block, dropped at the top of a page.
    void skip(double space) {
        if (!atPageTop()) y_ += space;
    }

    double spaceBefore(ReportBlock::Kind kind) const {
        switch (kind) {
        case ReportBlock::Kind::Heading:
            return pt(14);
        case ReportBlock::Kind::Subheading:
            return pt(9);
        case ReportBlock::Kind::Paragraph:
            return pt(3);
        case ReportBlock::Kind::Table:
            return pt(3);
        case ReportBlock::Kind::SignOff:
            return pt(12);
        default:
            return 0;
        }
    }

    static int textFace(ReportBlock::Kind kind) {
        switch (kind) {
        case ReportBlock::Kind::Title:
            return Title;
        case ReportBlock::Kind::Heading:
            return Heading;
        case ReportBlock::Kind::Subheading:
            return Subheading;
        default:
            return Body;
        }
    }

    // Height of the text blocks' lines.
    double linesHeight(int faceId, qsizetype count) const {
        return faces_.at(faceId).lineHeight() * double(count);
    }

    void placeLines(const QStringList& lines, int faceId, bool alert) {
        const Face& f = faces_.at(faceId);
        for (const QString& line : lines) {
            if (y_ + f.lineHeight() > bottom_) newPage();
            page().texts.append({QPointF(left_, y_ + f.ascent()), line, quint8(faceId), alert});
            y_ += f.lineHeight();
        }
    }

    // --- tables

    struct PreparedTable {
        QList<double> x; // left edge of each column, then the right edge of the table
        QList<CellLines> titles;
        double titleHeight = 0;
    };

    // Each table's columns, measured once (a heading before it asks for its first rows).
    mutable QHash<const ReportBlock*, PreparedTable> prepared_;

    double cellTextWidth(const PreparedTable& t, qsizetype column) const {
        return t.x.at(column + 1) - t.x.at(column) - 2 * CellPadX;
    }

    // The widest word of a text: the narrowest a column may be without breaking a word.
    double widestWord(const Face& f, const QString& text) const {
        double widest = 0;
        double current = 0;
        for (const QChar c : text) {
            if (c == QLatin1Char(' ') || c == QLatin1Char('\n')) {
                widest = std::max(widest, current);
                current = 0;
            } else {
                current += f.advance(c.unicode());
            }
        }
        return std::max(widest, current);
    }

    // The widest line of a text as it stands.
    double widestLine(const Face& f, const QString& text) const {
        double widest = 0;
        for (QStringView line : QStringView(text).split(QLatin1Char('\n')))
            widest = std::max(widest, f.width(line));
        return widest;
    }

    const Face& cellFace(const ReportColumn& column, const ReportCell& cell) const {
        return faces_.at(cell.alert || cell.strong ? CellBold : column.monospace ? CellMono : Cell);
    }

    // Column widths: a column without a weight is as wide as its longest line (up to a
    // quarter of the page), the weighted columns share the rest; no column is narrower than
    // its longest word where the page allows it.
    const PreparedTable& prepare(const ReportBlock& table) const {
        auto cached = prepared_.constFind(&table);
        if (cached != prepared_.cend()) return *cached;
        PreparedTable t;
        const qsizetype columns = table.columns.size();
        const double available = textWidth();
        const double padding = 2 * CellPadX + 1;
        QList<double> widths(columns, 0.0);
        QList<double> least(columns, 0.0);
        double weights = 0;
        for (qsizetype c = 0; c < columns; ++c) {
            const ReportColumn& column = table.columns.at(c);
            double word = table.columnTitles ? widestWord(faces_.at(CellBold), column.title) : 0;
            double line = table.columnTitles ? widestLine(faces_.at(CellBold), column.title) : 0;
            if (column.weight > 0) {
                weights += column.weight;
            } else {
                for (const QList<ReportCell>& row : table.rows) {
                    if (c >= row.size()) continue;
                    const Face& f = cellFace(column, row.at(c));
                    word = std::max(word, widestWord(f, row.at(c).text));
                    line = std::max(line, widestLine(f, row.at(c).text));
                }
            }
            least[c] = std::min(word + padding, available / 4);
            widths[c] = column.weight > 0 ? 0 : std::clamp(line + padding, least[c], available / 4);
        }
        double fixed = 0;
        double weightedLeast = 0;
        for (qsizetype c = 0; c < columns; ++c) {
            if (table.columns.at(c).weight > 0)
                weightedLeast += least[c];
            else
                fixed += widths[c];
        }
        // Too wide: the fixed columns give up room down to their longest words first, then
        // every column shrinks alike (and words break inside).
        if (fixed + weightedLeast > available) {
            double fixedLeast = 0;
            for (qsizetype c = 0; c < columns; ++c)
                if (table.columns.at(c).weight <= 0) fixedLeast += least[c];
            const double room = std::max(0.0, available - weightedLeast);
            const double give = fixed - fixedLeast;
            const double scale = room > fixedLeast && give > 0 ? (room - fixedLeast) / give : 0;
            fixed = 0;
            for (qsizetype c = 0; c < columns; ++c) {
                if (table.columns.at(c).weight > 0) continue;
                widths[c] = least[c] + (widths[c] - least[c]) * std::min(1.0, scale);
                fixed += widths[c];
            }
        }
        if (weights > 0) {
            // Weighted columns in proportion, each at least its longest word.
            double rest = available - fixed;
            QList<bool> pinned(columns, false);
            for (bool changed = true; changed;) {
                changed = false;
                double share = 0;
                for (qsizetype c = 0; c < columns; ++c)
                    if (table.columns.at(c).weight > 0 && !pinned[c])
                        share += table.columns.at(c).weight;
                for (qsizetype c = 0; c < columns; ++c) {
                    const double weight = table.columns.at(c).weight;
                    if (weight <= 0 || pinned[c]) continue;
                    widths[c] = share > 0 ? rest * weight / share : 0;
                    if (widths[c] < least[c]) {
                        widths[c] = least[c];
                        pinned[c] = true;
                        rest -= least[c];
                        changed = true;
                    }
                }
            }
        }
        double total = 0;
        for (double w : widths)
            total += w;
        // Whatever is left (or missing) goes to the last column: the table is as wide as the
        // text, never wider.
        if (columns > 0) widths[columns - 1] += available - total;
        double x = left_;
        for (qsizetype c = 0; c < columns; ++c) {
            t.x.append(x);
            x += widths.at(c);
        }
        t.x.append(right_);
        if (table.columnTitles) {
            for (qsizetype c = 0; c < columns; ++c)
                t.titles.append(
                    {wrapText(faces_.at(CellBold), table.columns.at(c).title, cellTextWidth(t, c)),
                     CellBold, false});
            t.titleHeight = rowHeight(t.titles);
        }
        return *prepared_.insert(&table, t);
    }

    QList<CellLines> rowLines(const PreparedTable& t, const ReportBlock& table,
                              qsizetype row) const {
        QList<CellLines> cells;
        const QList<ReportCell>& source = table.rows.at(row);
        for (qsizetype c = 0; c < table.columns.size(); ++c) {
            const ReportCell cell = c < source.size() ? source.at(c) : ReportCell();
            const quint8 faceId = cell.alert || cell.strong       ? CellBold
                                  : table.columns.at(c).monospace ? CellMono
                                                                  : Cell;
            cells.append(
                {wrapText(faces_.at(faceId), cell.text, cellTextWidth(t, c)), faceId, cell.alert});
        }
        return cells;
    }

    double rowHeight(const QList<CellLines>& cells) const {
        double height = 0;
        for (const CellLines& cell : cells)
            height = std::max(height, linesHeight(cell.face, cell.lines.size()));
        return height + 2 * CellPadY;
    }

    // Draws part of a row: up to `lines` lines of each cell from its start, at y_.
    void drawRow(const PreparedTable& t, QList<CellLines>& cells, double height, bool fill) {
        if (fill) page().fills.append(QRectF(t.x.first(), y_, t.x.last() - t.x.first(), height));
        for (qsizetype c = 0; c < cells.size(); ++c) {
            CellLines& cell = cells[c];
            const Face& f = faces_.at(cell.face);
            double baseline = y_ + CellPadY + f.ascent();
            qsizetype used = 0;
            for (const QString& line : std::as_const(cell.lines)) {
                if (baseline - f.ascent() + f.lineHeight() > y_ + height - CellPadY + 0.5) break;
                if (!line.isEmpty())
                    page().texts.append(
                        {QPointF(t.x.at(c) + CellPadX, baseline), line, cell.face, cell.alert});
                baseline += f.lineHeight();
                ++used;
            }
            cell.lines.remove(0, used);
        }
        page().lines.append(QLineF(t.x.first(), y_, t.x.last(), y_));
        y_ += height;
        page().lines.append(QLineF(t.x.first(), y_, t.x.last(), y_));
    }

    // The column lines of the part of a table on this page.
    void closeSegment(const PreparedTable& t, double segmentTop) {
        if (y_ <= segmentTop) return;
        for (double x : t.x)
            page().lines.append(QLineF(x, segmentTop, x, y_));
    }

    void placeTable(const ReportBlock& table) {
        const PreparedTable& t = prepare(table);
        double segmentTop = y_;
        auto startSegment = [&] {
            segmentTop = y_;
            if (table.columnTitles) {
                QList<CellLines> titles = t.titles;
                drawRow(t, titles, t.titleHeight, true);
            }
        };
        auto breakPage = [&] {
            closeSegment(t, segmentTop);
            newPage();
            startSegment();
        };
        startSegment();
        const double lineHeight = faces_.at(Cell).lineHeight();
        for (qsizetype r = 0; r < table.rows.size(); ++r) {
            QList<CellLines> cells = rowLines(t, table, r);
            bool rowStarted = false;
            for (;;) {
                const double height = rowHeight(cells);
                const double room = bottom_ - y_;
                if (height <= room + 0.5) {
                    drawRow(t, cells, height, false);
                    break;
                }
                const double pageRoom = bottom_ - top_ - t.titleHeight;
                const bool fitsOnNextPage = height <= pageRoom;
                const bool pageHasRows = y_ > segmentTop + t.titleHeight + 0.5;
                // A row moves to the next page whole when it fits there; only a row taller
                // than a page is split, a few lines at least on each part.
                if ((fitsOnNextPage || !pageHasRows) && !rowStarted && pageHasRows) {
                    breakPage();
                    continue;
                }
                const int fit = int((room - 2 * CellPadY) / lineHeight);
                if (fit < 2) {
                    breakPage();
                    continue;
                }
                drawRow(t, cells, fit * lineHeight + 2 * CellPadY, false);
                rowStarted = true;
                breakPage();
            }
        }
        closeSegment(t, segmentTop);
    }

    // The height a table needs before its first row can stand on a page: titles and the
    // first row.
    double tableStartHeight(const ReportBlock& table) const {
        const PreparedTable& t = prepare(table);
        double height = t.titleHeight;
        if (!table.rows.isEmpty()) height += rowHeight(rowLines(t, table, 0));
        return std::min(height, bottom_ - top_);
    }

    // --- sign-off

    static constexpr double SignOffGap = 10.0 * Resolution / 25.4; // 10 mm between parties
    static constexpr double FieldHeight = 11.0 * Resolution / 25.4;

    double signOffHeight(const ReportBlock& block) const {
        return faces_.at(BodyBold).lineHeight() + pt(4) + FieldHeight * double(block.fields.size());
    }

    void placeSignOff(const ReportBlock& block) {
        const qsizetype parties = block.columns.size();
        if (parties == 0) return;
        const double width = (textWidth() - SignOffGap * double(parties - 1)) / double(parties);
        const Face& titleFace = faces_.at(BodyBold);
        const Face& labelFace = faces_.at(Cell);
        for (qsizetype p = 0; p < parties; ++p) {
            const double x = left_ + double(p) * (width + SignOffGap);
            double y = y_;
            page().texts.append({QPointF(x, y + titleFace.ascent()),
                                 wrapText(titleFace, block.columns.at(p).title, width).first(),
                                 BodyBold, false});
            y += titleFace.lineHeight() + pt(4);
            for (const QString& field : block.fields) {
                // The label sits at the line's start, the line runs under the hand-written
                // entry.
                const double lineY = y + FieldHeight - pt(3);
                page().texts.append({QPointF(x, lineY - pt(2)),
                                     wrapText(labelFace, field, width * 0.35).first(), Cell,
                                     false});
                page().heavyLines.append(QLineF(x + width * 0.36, lineY, x + width, lineY));
                y += FieldHeight;
            }
        }
        y_ += signOffHeight(block);
    }

    // --- blocks

    // What must stand on the same page as the block's start: a heading keeps the start of
    // what follows it; a sign-off block is never split.
    double keepHeight(const QList<ReportBlock>& blocks, qsizetype i) const {
        const ReportBlock& block = blocks.at(i);
        switch (block.kind) {
        case ReportBlock::Kind::Title:
        case ReportBlock::Kind::Heading:
        case ReportBlock::Kind::Subheading: {
            const int f = textFace(block.kind);
            double height =
                linesHeight(f, wrapText(faces_.at(f), block.text, textWidth()).size()) + pt(3);
            if (i + 1 < blocks.size() && blocks.at(i + 1).kind != ReportBlock::Kind::PageBreak)
                height += spaceBefore(blocks.at(i + 1).kind) + keepHeight(blocks, i + 1);
            return height;
        }
        case ReportBlock::Kind::Paragraph: {
            const qsizetype lines = wrapText(faces_.at(Body), block.text, textWidth()).size();
            // The words that introduce a sign-off block stay with it.
            if (i + 1 < blocks.size() && blocks.at(i + 1).kind == ReportBlock::Kind::SignOff)
                return linesHeight(Body, lines) + spaceBefore(ReportBlock::Kind::SignOff) +
                       keepHeight(blocks, i + 1);
            return linesHeight(Body, std::min<qsizetype>(2, lines));
        }
        case ReportBlock::Kind::Table:
            return tableStartHeight(block);
        case ReportBlock::Kind::SignOff:
            return signOffHeight(block);
        case ReportBlock::Kind::PageBreak:
            return 0;
        }
        return 0;
    }

    void place(const QList<ReportBlock>& blocks, qsizetype i) {
        const ReportBlock& block = blocks.at(i);
        if (block.kind == ReportBlock::Kind::PageBreak) {
            if (!atPageTop()) newPage();
            return;
        }
        skip(spaceBefore(block.kind));
        if (!atPageTop() && y_ + keepHeight(blocks, i) > bottom_) newPage();
        switch (block.kind) {
        case ReportBlock::Kind::Title:
        case ReportBlock::Kind::Heading:
        case ReportBlock::Kind::Subheading: {
            const int f = textFace(block.kind);
            placeLines(wrapText(faces_.at(f), block.text, textWidth()), f, false);
            if (block.kind == ReportBlock::Kind::Heading)
                page().heavyLines.append(QLineF(left_, y_ + pt(1), right_, y_ + pt(1)));
            y_ += block.kind == ReportBlock::Kind::Title ? pt(10) : pt(3);
            break;
        }
        case ReportBlock::Kind::Paragraph:
            placeLines(wrapText(faces_.at(Body), block.text, textWidth()), Body, block.alert);
            break;
        case ReportBlock::Kind::Table:
            placeTable(block);
            break;
        case ReportBlock::Kind::SignOff:
            placeSignOff(block);
            break;
        case ReportBlock::Kind::PageBreak:
            break;
        }
    }
};

void paintPage(QPainter& painter, const Layout& layout, const PageOps& ops) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(TitleFill);
    for (const QRectF& fill : ops.fills)
        painter.drawRect(fill);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(GridColor, pt(0.4)));
    painter.drawLines(ops.lines);
    painter.setPen(QPen(TextColor, pt(0.8)));
    painter.drawLines(ops.heavyLines);
    int currentFace = -1;
    bool currentAlert = false;
    painter.setPen(TextColor);
    for (const TextOp& text : ops.texts) {
        if (text.face != currentFace) {
            painter.setFont(layout.face(text.face).font());
            currentFace = text.face;
        }
        if (text.alert != currentAlert) {
            painter.setPen(text.alert ? AlertColor : TextColor);
            currentAlert = text.alert;
        }
        painter.drawText(text.at, text.text);
    }
}

void paintFooter(QPainter& painter, const Layout& layout, const ReportDocument& document, int page,
                 int pages) {
    const Face& f = layout.face(Footer);
    const double lineY = mm(ReportPage::HeightMm - ReportPage::BottomMm + 6);
    const double left = mm(ReportPage::LeftMm);
    const double right = mm(ReportPage::WidthMm - ReportPage::RightMm);
    painter.setPen(QPen(GridColor, pt(0.4)));
    painter.drawLine(QLineF(left, lineY, right, lineY));
    painter.setPen(FooterColor);
    painter.setFont(f.font());
    const QString number = document.pageNumbers.arg(page).arg(pages);
    const double numberWidth = f.width(number);
    const double baseline = lineY + pt(3) + f.ascent();
    const QStringList footer = wrapText(f, document.footer, right - left - numberWidth - mm(5));
    painter.drawText(QPointF(left, baseline), footer.first());
    painter.drawText(QPointF(right - numberWidth, baseline), number);
}

} // namespace

QByteArray renderReportPdf(const ReportDocument& document) {
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&pdf);
        writer.setResolution(Resolution);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                         QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
        writer.setTitle(document.title);
        writer.setCreator(document.creator);

        Layout layout(&writer);
        layout.run(document);
        const QList<PageOps>& pages = layout.pages();

        QPainter painter(&writer);
        for (qsizetype i = 0; i < pages.size(); ++i) {
            if (i > 0) writer.newPage();
            paintPage(painter, layout, pages.at(i));
            paintFooter(painter, layout, document, int(i + 1), int(pages.size()));
        }
        painter.end();
    }
    return pdf.data();
}
