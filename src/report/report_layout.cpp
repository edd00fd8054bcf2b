#include "report/report_layout.h"

#include "report/report_document.h"
#include "report/report_pdf.h"

#include <QHash>

#include <algorithm>
#include <list>

namespace {

double mm(double millimetres) {
    return millimetres / 25.4 * ReportUnitsPerInch;
}

double pt(double points) {
    return points / 72.0 * ReportUnitsPerInch;
}

constexpr quint8 Title = FaceTitle;
constexpr quint8 Heading = FaceHeading;
constexpr quint8 Subheading = FaceSubheading;
constexpr quint8 Body = FaceBody;
constexpr quint8 BodyBold = FaceBodyBold;
constexpr quint8 Cell = FaceCell;
constexpr quint8 CellBold = FaceCellBold;
constexpr quint8 CellMono = FaceCellMono;
constexpr quint8 Footer = FaceFooter;

ReportInk inkOf(bool alert) {
    return alert ? ReportInk::Alert : ReportInk::Normal;
}

// One face of the writer's fonts.
struct FaceRef {
    const ReportFonts& fonts;
    int id;
    double ascent() const { return fonts.ascent(id); }
    double lineHeight() const { return fonts.lineHeight(id); }
    double advance(char32_t c) const { return fonts.advance(id, c); }
};

QStringList wrapText(const FaceRef& f, const QString& text, double width) {
    return wrapReportText(f.fonts, f.id, text, width);
}

// Where a line may end: after a blank, or after a separator within a topic, a path or a
// list.
bool breaksAfter(char16_t c) {
    switch (c) {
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

// A line of the source text as it is shown: control characters as blanks, no blanks at
// its end.
QString shownLine(QStringView text) {
    while (!text.isEmpty() && text.back() == u' ')
        text.chop(1);
    QString line = text.toString();
    for (QChar& c : line)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F) c = QLatin1Char(' ');
    return line;
}

// A table cell in lines, ready to be placed.
struct CellLines {
    QStringList lines;
    quint8 face = Cell;
    bool alert = false;
};

// Where the text may stand on a page that lies upright or across.
struct PageBox {
    double left;
    double right;
    double top;
    double bottom;
    double footLine; // the page foot's thin line
};

PageBox pageBox(bool landscape) {
    const double width = landscape ? ReportPage::HeightMm : ReportPage::WidthMm;
    const double height = landscape ? ReportPage::WidthMm : ReportPage::HeightMm;
    return {mm(ReportPage::LeftMm), mm(width - ReportPage::RightMm), mm(ReportPage::TopMm),
            mm(height - ReportPage::BottomMm), mm(height - ReportPage::BottomMm + 6)};
}

// A cell's text shortened in the middle to one line of the width: its start, "…", its end.
QString shortenedInMiddle(const ReportFonts& fonts, int face, const QString& text, double width) {
    const QString mark = QStringLiteral("\u2026");
    const double room = width - fonts.width(face, mark);
    QString line = text;
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    qsizetype head = 0;
    qsizetype tail = 0;
    double used = 0;
    // Taken from both ends in turn, the start first, while they fit.
    for (bool fromStart = true; head + tail < line.size(); fromStart = !fromStart) {
        const QChar c = fromStart ? line.at(head) : line.at(line.size() - 1 - tail);
        const double advance = fonts.advance(face, c.unicode());
        if (used + advance > room) break;
        used += advance;
        (fromStart ? head : tail) += 1;
    }
    return line.left(head) + mark + line.right(tail);
}

class Layout {
public:
    explicit Layout(const ReportFonts& fonts) : fonts_(fonts) {
        setOrientation(false);
        newPage();
    }

    void run(const ReportDocument& document) {
        const QList<ReportBlock>& blocks = document.blocks;
        for (qsizetype i = 0; i < blocks.size(); ++i)
            place(blocks, i);
    }

    QList<ReportPageOps> pages(const ReportDocument& document) {
        addPageFeet(document);
        return pages_;
    }

private:
    const ReportFonts& fonts_;
    QList<ReportPageOps> pages_;
    bool landscape_ = false;
    double left_ = 0;
    double right_ = 0;
    double top_ = 0;
    double bottom_ = 0;
    double y_ = 0;

    // A text shortened in a table, for the appendix.
    struct Shortened {
        QString row;    // the table's row name and the row's first cell
        QString column; // the column's title
        QString text;   // in full
    };
    QList<Shortened> shortened_;
    // The appendix tables made while laying out; a list keeps their addresses for prepared_.
    std::list<ReportBlock> madeTables_;

    void setOrientation(bool landscape) {
        landscape_ = landscape;
        const PageBox box = pageBox(landscape);
        left_ = box.left;
        right_ = box.right;
        top_ = box.top;
        bottom_ = box.bottom;
    }

    // From the next block on, pages of this orientation; an empty page turns.
    void turnPages(bool landscape) {
        if (landscape == landscape_) {
            if (!atPageTop()) newPage();
            return;
        }
        setOrientation(landscape);
        if (atPageTop() && page().texts.isEmpty()) {
            page().landscape = landscape;
            y_ = top_;
        } else {
            newPage();
        }
    }

    static constexpr double CellPadX = 2.0 * ReportUnitsPerInch / 72; // 2 pt
    static constexpr double CellPadY = 1.2 * ReportUnitsPerInch / 72;

    FaceRef face(int id) const { return {fonts_, id}; }
    double textWidth() const { return right_ - left_; }

    // Each page's foot: a thin line, the document's footer left, "page n of N" right.
    void addPageFeet(const ReportDocument& document) {
        const FaceRef f = face(Footer);
        for (qsizetype i = 0; i < pages_.size(); ++i) {
            ReportPageOps& ops = pages_[i];
            const PageBox box = pageBox(ops.landscape);
            const double baseline = box.footLine + pt(3) + f.ascent();
            ops.lines.append(QLineF(box.left, box.footLine, box.right, box.footLine));
            const QString number = document.pageNumbers.isEmpty()
                                       ? QString()
                                       : document.pageNumbers.arg(i + 1).arg(pages_.size());
            const double numberWidth = fonts_.width(Footer, number);
            const QStringList footer =
                wrapText(f, document.footer, box.right - box.left - numberWidth - mm(5));
            ops.texts.append(
                {QPointF(box.left, baseline), footer.first(), Footer, ReportInk::Muted});
            ops.texts.append(
                {QPointF(box.right - numberWidth, baseline), number, Footer, ReportInk::Muted});
        }
    }

    bool atPageTop() const { return y_ <= top_; }
    ReportPageOps& page() { return pages_.last(); }

    void newPage() {
        ReportPageOps ops;
        ops.landscape = landscape_;
        pages_.append(ops);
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
        return face(faceId).lineHeight() * double(count);
    }

    void placeLines(const QStringList& lines, int faceId, bool alert) {
        const FaceRef f = face(faceId);
        for (const QString& line : lines) {
            if (y_ + f.lineHeight() > bottom_) newPage();
            page().texts.append(
                {QPointF(left_, y_ + f.ascent()), line, quint8(faceId), inkOf(alert)});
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
    double widestWord(const FaceRef f, const QString& text) const {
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
    double widestLine(const FaceRef f, const QString& text) const {
        double widest = 0;
        for (QStringView line : QStringView(text).split(QLatin1Char('\n')))
            widest = std::max(widest, f.fonts.width(f.id, line));
        return widest;
    }

    const FaceRef cellFace(const ReportColumn& column, const ReportCell& cell) const {
        return face(cell.alert || cell.strong ? CellBold : column.monospace ? CellMono : Cell);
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
        // A column shortened in the middle: the width its widest text would take.
        QList<double> wanted(columns, 0.0);
        double weights = 0;
        for (qsizetype c = 0; c < columns; ++c) {
            const ReportColumn& column = table.columns.at(c);
            double word = table.columnTitles ? widestWord(face(CellBold), column.title) : 0;
            double line = table.columnTitles ? widestLine(face(CellBold), column.title) : 0;
            if (column.shortenInMiddle) {
                double widest = line;
                for (const QList<ReportCell>& row : table.rows)
                    if (c < row.size())
                        widest = std::max(widest,
                                          widestLine(cellFace(column, row.at(c)), row.at(c).text));
                wanted[c] = widest + padding;
            }
            if (column.weight > 0) {
                weights += column.weight;
            } else {
                for (const QList<ReportCell>& row : table.rows) {
                    if (c >= row.size()) continue;
                    const FaceRef f = cellFace(column, row.at(c));
                    word = std::max(word, widestWord(f, row.at(c).text));
                    line = std::max(line, widestLine(f, row.at(c).text));
                }
            }
            least[c] = std::min(word + padding, available / 4);
            widths[c] = column.weight > 0 ? 0 : std::clamp(line + padding, least[c], available / 4);
        }
        // Where some columns have a weight, the others take at most 60 % of the width: the
        // topics and templates need the room more than a long mnemonic does.
        const double fixedRoom = weights > 0 ? available * 0.6 : available;
        double fixed = 0;
        double fixedLeast = 0;
        for (qsizetype c = 0; c < columns; ++c) {
            if (table.columns.at(c).weight > 0) continue;
            fixed += widths[c];
            fixedLeast += least[c];
        }
        // Too wide: the fixed columns give up room down to their longest words first; when
        // even those do not fit, the widest columns are cut to one common width, so that the
        // narrow ones keep their words whole.
        if (fixed > fixedRoom) {
            QList<double> target = least;
            if (fixedLeast > fixedRoom) {
                double low = 0;
                double high = available;
                for (int step = 0; step < 40; ++step) {
                    const double cap = (low + high) / 2;
                    double sum = 0;
                    for (qsizetype c = 0; c < columns; ++c)
                        if (table.columns.at(c).weight <= 0) sum += std::min(least[c], cap);
                    (sum > fixedRoom ? high : low) = cap;
                }
                for (double& w : target)
                    w = std::min(w, low);
                fixedLeast = fixedRoom;
            }
            const double give = fixed - fixedLeast;
            const double scale = give > 0 ? std::max(0.0, fixedRoom - fixedLeast) / give : 0.0;
            fixed = 0;
            for (qsizetype c = 0; c < columns; ++c) {
                if (table.columns.at(c).weight > 0) continue;
                widths[c] = target[c] + std::max(0.0, widths[c] - target[c]) * scale;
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
            // The columns shortened in the middle take no more than their widest text: what
            // one does not need goes to those that would shorten theirs (a short template
            // leaves its room to the topics), the rest to the last column.
            for (int round = 0; round < 8; ++round) {
                double spare = 0;
                double hungry = 0;
                for (qsizetype c = 0; c < columns; ++c) {
                    if (!table.columns.at(c).shortenInMiddle || table.columns.at(c).weight <= 0)
                        continue;
                    if (widths[c] > wanted[c]) {
                        spare += widths[c] - std::max(wanted[c], least[c]);
                        widths[c] = std::max(wanted[c], least[c]);
                    } else if (widths[c] < wanted[c]) {
                        hungry += table.columns.at(c).weight;
                    }
                }
                if (spare <= 0.5 || hungry <= 0) break;
                for (qsizetype c = 0; c < columns; ++c)
                    if (table.columns.at(c).shortenInMiddle && widths[c] < wanted[c])
                        widths[c] += spare * table.columns.at(c).weight / hungry;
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
                    {wrapText(face(CellBold), table.columns.at(c).title, cellTextWidth(t, c)),
                     CellBold, false});
            t.titleHeight = rowHeight(t.titles);
        }
        return *prepared_.insert(&table, t);
    }

    // The row's cells in lines; a text too long for its column's one line is shortened in
    // the middle there, and noted in `shortened` for the appendix.
    QList<CellLines> rowLines(const PreparedTable& t, const ReportBlock& table, qsizetype row,
                              QList<Shortened>* shortened = nullptr) const {
        QList<CellLines> cells;
        const QList<ReportCell>& source = table.rows.at(row);
        for (qsizetype c = 0; c < table.columns.size(); ++c) {
            const ReportCell cell = c < source.size() ? source.at(c) : ReportCell();
            const ReportColumn& column = table.columns.at(c);
            const quint8 faceId = cell.alert || cell.strong ? CellBold
                                  : column.monospace        ? CellMono
                                                            : Cell;
            QStringList lines = wrapText(face(faceId), cell.text, cellTextWidth(t, c));
            if (column.shortenInMiddle && lines.size() > 1) {
                lines = {shortenedInMiddle(fonts_, faceId, cell.text, cellTextWidth(t, c))};
                if (shortened) {
                    const QString first = source.isEmpty() ? QString() : source.first().text;
                    shortened->append(
                        {table.rowName + QLatin1Char(' ') + first, column.title, cell.text});
                }
            }
            cells.append({lines, faceId, cell.alert});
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
            const FaceRef f = face(cell.face);
            double baseline = y_ + CellPadY + f.ascent();
            qsizetype used = 0;
            for (const QString& line : std::as_const(cell.lines)) {
                if (baseline - f.ascent() + f.lineHeight() > y_ + height - CellPadY + 0.5) break;
                if (!line.isEmpty())
                    page().texts.append({QPointF(t.x.at(c) + CellPadX, baseline), line, cell.face,
                                         inkOf(cell.alert)});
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
        const double lineHeight = face(Cell).lineHeight();
        for (qsizetype r = 0; r < table.rows.size(); ++r) {
            QList<CellLines> cells = rowLines(t, table, r, &shortened_);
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

    static constexpr double SignOffGap = 10.0 * ReportUnitsPerInch / 25.4; // 10 mm between parties
    static constexpr double FieldHeight = 11.0 * ReportUnitsPerInch / 25.4;

    double signOffHeight(const ReportBlock& block) const {
        return face(BodyBold).lineHeight() + pt(4) + FieldHeight * double(block.fields.size());
    }

    void placeSignOff(const ReportBlock& block) {
        const qsizetype parties = block.columns.size();
        if (parties == 0) return;
        const double width = (textWidth() - SignOffGap * double(parties - 1)) / double(parties);
        const FaceRef titleFace = face(BodyBold);
        const FaceRef labelFace = face(Cell);
        for (qsizetype p = 0; p < parties; ++p) {
            const double x = left_ + double(p) * (width + SignOffGap);
            double y = y_;
            page().texts.append({QPointF(x, y + titleFace.ascent()),
                                 wrapText(titleFace, block.columns.at(p).title, width).first(),
                                 BodyBold, ReportInk::Normal});
            y += titleFace.lineHeight() + pt(4);
            for (const QString& field : block.fields) {
                // The label sits at the line's start, the line runs under the hand-written
                // entry.
                const double lineY = y + FieldHeight - pt(3);
                page().texts.append({QPointF(x, lineY - pt(2)),
                                     wrapText(labelFace, field, width * 0.35).first(), Cell,
                                     ReportInk::Normal});
                page().rules.append(QLineF(x + width * 0.36, lineY, x + width, lineY));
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
                linesHeight(f, wrapText(face(f), block.text, textWidth()).size()) + pt(3);
            if (i + 1 < blocks.size() && blocks.at(i + 1).kind != ReportBlock::Kind::PageBreak)
                height += spaceBefore(blocks.at(i + 1).kind) + keepHeight(blocks, i + 1);
            return height;
        }
        case ReportBlock::Kind::Paragraph: {
            const qsizetype lines = wrapText(face(Body), block.text, textWidth()).size();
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
        case ReportBlock::Kind::Appendix:
            return 0;
        }
        return 0;
    }

    // The texts shortened so far, in full, on pages of their own.
    void placeAppendix(const ReportBlock& block) {
        if (shortened_.isEmpty()) return;
        turnPages(block.landscape);
        ReportBlock& table = madeTables_.emplace_back();
        table.kind = ReportBlock::Kind::Table;
        table.columns = block.columns;
        table.rows.reserve(shortened_.size());
        for (const Shortened& s : std::as_const(shortened_))
            table.rows.append({{s.row}, {s.column}, {s.text}});
        shortened_.clear();
        // A page of its own: the heading stands at its top, the table follows.
        ReportBlock heading;
        heading.kind = ReportBlock::Kind::Heading;
        heading.text = block.text;
        place({heading}, 0);
        placeTable(table);
    }

    void place(const QList<ReportBlock>& blocks, qsizetype i) {
        const ReportBlock& block = blocks.at(i);
        if (block.kind == ReportBlock::Kind::PageBreak) {
            turnPages(block.landscape);
            return;
        }
        if (block.kind == ReportBlock::Kind::Appendix) {
            placeAppendix(block);
            return;
        }
        skip(spaceBefore(block.kind));
        if (!atPageTop() && y_ + keepHeight(blocks, i) > bottom_) newPage();
        switch (block.kind) {
        case ReportBlock::Kind::Title:
        case ReportBlock::Kind::Heading:
        case ReportBlock::Kind::Subheading: {
            const int f = textFace(block.kind);
            placeLines(wrapText(face(f), block.text, textWidth()), f, false);
            if (block.kind == ReportBlock::Kind::Heading)
                page().rules.append(QLineF(left_, y_ + pt(1), right_, y_ + pt(1)));
            y_ += block.kind == ReportBlock::Kind::Title ? pt(10) : pt(3);
            break;
        }
        case ReportBlock::Kind::Paragraph:
            placeLines(wrapText(face(Body), block.text, textWidth()), Body, block.alert);
            break;
        case ReportBlock::Kind::Table:
            placeTable(block);
            break;
        case ReportBlock::Kind::SignOff:
            placeSignOff(block);
            break;
        case ReportBlock::Kind::PageBreak:
        case ReportBlock::Kind::Appendix:
            break;
        }
    }
};

} // namespace

QStringList wrapReportText(const ReportFonts& fonts, int face, const QString& text, double width) {
    QStringList lines;
    const qsizetype size = text.size();
    const QChar* chars = text.constData();
    qsizetype start = 0;    // where the current line starts
    qsizetype breakAt = -1; // where it may end, after a blank or a separator
    double lineWidth = 0;
    auto skipBlanks = [&](qsizetype from) {
        while (from < size && chars[from] == QLatin1Char(' '))
            ++from;
        return from;
    };
    qsizetype i = 0;
    while (i < size) {
        const char16_t c = chars[i].unicode();
        if (c == u'\n' || c == u'\r') {
            lines.append(shownLine(QStringView(chars + start, i - start)));
            i += c == u'\r' && i + 1 < size && chars[i + 1] == QLatin1Char('\n') ? 2 : 1;
            start = i;
            breakAt = -1;
            lineWidth = 0;
            continue;
        }
        qsizetype next = i + 1;
        char32_t code = c;
        if (QChar::isHighSurrogate(c) && next < size && chars[next].isLowSurrogate())
            code = QChar::surrogateToUcs4(c, chars[next++].unicode());
        const double advance = fonts.advance(face, code);
        if (lineWidth + advance > width && i > start && c != u' ') {
            const qsizetype end = breakAt > start ? breakAt : i;
            lines.append(shownLine(QStringView(chars + start, end - start)));
            start = skipBlanks(end);
            breakAt = -1;
            // What is carried over starts the new line.
            lineWidth = fonts.width(face, QStringView(chars + start, i - start));
        }
        lineWidth += advance;
        if (breaksAfter(c)) breakAt = next;
        i = next;
    }
    if (start < size || lines.isEmpty())
        lines.append(shownLine(QStringView(chars + start, size - start)));
    return lines;
}

QList<ReportPageOps> layOutReport(const ReportDocument& document, const ReportFonts& fonts) {
    Layout layout(fonts);
    layout.run(document);
    return layout.pages(document);
}
