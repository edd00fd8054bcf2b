/*
 * Turns laid-out report pages into the bytes of a PDF that uses only the three standard fonts.
 * writeStandardFontPdf first reserves the catalog, page tree and information objects. It then
 * writes one font object per font with its width table, and for each page a compressed content
 * stream built by pageContent and a page object. The page tree, catalog and information come last.
 * PdfFile numbers objects in the order they are reserved and records each one's byte offset when
 * it is written, so objects may be written in any order and finish builds the cross-reference
 * table from those offsets.
 */
#include "report/standard_font_pdf.h"

#include "report/report_pdf.h"
#include "report/standard_report_fonts.h"

#include <QDateTime>

namespace {

// A point is 1/72 inch: millimetres divided by 25.4 give inches, and inches times 72 give points.
constexpr double PageWidthPt = ReportPage::WidthMm / 25.4 * 72;
constexpr double PageHeightPt = ReportPage::HeightMm / 25.4 * 72;
// Converts layout units to points; unitsPerPoint in the font metrics is its reverse.
constexpr double PointsPerUnit = 72.0 / ReportUnitsPerInch;

// A number as PDF writes it: at most two decimals, no trailing zeros. Written by hand: a
// large report writes a few hundred thousand of them.
void appendNumber(QByteArray& out, double value) {
    // The value is rounded to hundredths first. Example: 12.3 becomes 1230; the fraction 30 writes
    // only the digit 3 and the point, then the whole part 12 gives "12.3". Likewise -0.05 gives
    // "-0.05". -0.001 rounds to 0 and prints "0" with no sign, because the sign test uses the
    // rounded value.
    const qint64 hundredths = qRound64(value * 100);
    quint64 whole = quint64(hundredths < 0 ? -hundredths : hundredths);
    const int fraction = int(whole % 100);
    whole /= 100;
    char buffer[32];
    // Digits are written backwards from the end of the buffer, so no reversal is needed; 32 bytes
    // hold any 64-bit whole part with a sign and two decimals.
    char* p = buffer + sizeof buffer;
    if (fraction != 0) {
        if (fraction % 10 != 0) *--p = char('0' + fraction % 10);
        *--p = char('0' + fraction / 10);
        *--p = '.';
    }
    // A do-while loop, so a whole part of zero still writes "0" before the point.
    do {
        *--p = char('0' + whole % 10);
        whole /= 10;
    } while (whole != 0);
    if (hundredths < 0) *--p = '-';
    out.append(p, buffer + sizeof buffer - p);
}

void appendPoint(QByteArray& out, const QPointF& at) {
    appendNumber(out, at.x() * PointsPerUnit);
    out += ' ';
    // The layout's y grows downward from the top of the page, while PDF's grows upward from the
    // bottom, hence the subtraction from the page height.
    appendNumber(out, PageHeightPt - at.y() * PointsPerUnit);
    out += ' ';
}

// A literal string in Windows-1252.
void appendText(QByteArray& out, const QString& text) {
    out += '(';
    for (const QChar c : text) {
        // Control characters, line breaks included, print as blanks, and characters with no
        // Windows-1252 code print as "?". Parentheses and backslash must be escaped inside a PDF
        // literal string.
        int code = c.unicode() < 0x20 ? 0x20 : winAnsiCode(c.unicode());
        if (code < 0) code = '?';
        if (code == '(' || code == ')' || code == '\\') out += '\\';
        out += char(code);
    }
    out += ')';
}

// A text string of the document information: UTF-16 with a byte-order mark, in hex.
QByteArray infoText(const QString& text) {
    QByteArray hex = "<FEFF";
    for (const QChar c : text)
        hex += QByteArray::number(c.unicode() | 0x10000, 16).mid(1).toUpper();
    return hex + '>';
}

void appendLines(QByteArray& out, const QList<QLineF>& lines) {
    for (const QLineF& line : lines) {
        appendPoint(out, line.p1());
        // Each line is its own subpath of a move and a line; the single stroke at the end draws
        // them all with the current colour and width.
        out += "m ";
        appendPoint(out, line.p2());
        out += "l\n";
    }
    out += "S\n";
}

QByteArray pageContent(const ReportPageOps& page) {
    QByteArray out;
    out.reserve(64 * (page.texts.size() + page.lines.size()) + 256);
    // Fills come first, so lines and text are drawn over the shaded areas.
    if (!page.fills.isEmpty()) {
        out += "0.9 0.9 0.9 rg\n";
        for (const QRectF& r : page.fills) {
            // A rect's bottom-left in layout coordinates is its corner with the lowest PDF y,
            // which is the origin that re expects together with a positive height.
            appendPoint(out, r.bottomLeft());
            appendNumber(out, r.width() * PointsPerUnit);
            out += ' ';
            appendNumber(out, r.height() * PointsPerUnit);
            out += " re f\n";
        }
    }
    if (!page.lines.isEmpty()) {
        // Thin grey table lines are drawn first, then the heavier black rules, so the rules lie on
        // top.
        out += "0.5 0.5 0.5 RG 0.4 w\n";
        appendLines(out, page.lines);
    }
    if (!page.rules.isEmpty()) {
        out += "0 0 0 RG 0.8 w\n";
        appendLines(out, page.rules);
    }
    out += "BT\n";
    // -1 matches no face, so the first text always selects its font. The ink starts as Normal
    // because "0 g" sets that state explicitly.
    int face = -1;
    ReportInk ink = ReportInk::Normal;
    out += "0 g\n";
    for (const ReportTextOp& text : page.texts) {
        if (text.face != face) {
            face = text.face;
            out += "/F";
            // F1 to F3 are the resource names writeStandardFontPdf gives the fonts in enum order,
            // so the font number picks its name.
            out += char('1' + StandardReportFonts::fontOf(face));
            out += ' ';
            appendNumber(out, reportFaceStyle(face).points);
            out += " Tf\n";
        }
        if (text.ink != ink) {
            ink = text.ink;
            out += ink == ReportInk::Alert   ? "0.69 0 0 rg\n"
                   : ink == ReportInk::Muted ? "0.35 0.35 0.35 rg\n"
                                             : "0 g\n";
        }
        // Each text gets an absolute text matrix, so its position does not depend on the text
        // before it.
        out += "1 0 0 1 ";
        appendPoint(out, text.at);
        out += "Tm ";
        appendText(out, text.text);
        out += " Tj\n";
    }
    out += "ET\n";
    return out;
}

class PdfFile {
public:
    PdfFile() { out_ = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n"; }

    // Object numbers are handed out in order; each is written once.
    int reserve() {
        // Object 0 is the head of the free list, so numbers start at 1. The n-th reservation is
        // object n, and its offset lives at index n - 1 until object() or stream() records it.
        offsets_.append(-1);
        return int(offsets_.size());
    }

    void object(int number, const QByteArray& body) {
        offsets_[number - 1] = out_.size();
        out_ += QByteArray::number(number) + " 0 obj\n" + body + "\nendobj\n";
    }

    void stream(int number, const QByteArray& data) {
        // qCompress puts four bytes of length before the zlib stream.
        const QByteArray packed = qCompress(data, 1).mid(4);
        offsets_[number - 1] = out_.size();
        out_ += QByteArray::number(number) + " 0 obj\n<< /Length " +
                QByteArray::number(packed.size()) + " /Filter /FlateDecode >>\nstream\n";
        out_ += packed;
        out_ += "\nendstream\nendobj\n";
    }

    QByteArray finish(int root, int info) {
        const qsizetype xref = out_.size();
        // Each entry is exactly 20 bytes: a 10-digit offset, the generation, the n and a
        // space-newline ending. The count includes object 0.
        out_ += "xref\n0 " + QByteArray::number(offsets_.size() + 1) + "\n0000000000 65535 f \n";
        for (qsizetype offset : offsets_)
            out_ += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
        out_ += "trailer\n<< /Size " + QByteArray::number(offsets_.size() + 1) + " /Root " +
                QByteArray::number(root) + " 0 R /Info " + QByteArray::number(info) +
                " 0 R >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
        return out_;
    }

private:
    QByteArray out_;
    QList<qsizetype> offsets_;
};

QByteArray fontObject(const char* name, const StandardReportFonts::Widths& widths) {
    QByteArray body = QByteArray("<< /Type /Font /Subtype /Type1 /BaseFont /") + name +
                      " /Encoding /WinAnsiEncoding /FirstChar 32 /LastChar 255 /Widths [";
    // The 224 widths for codes 32 to 255 match FirstChar and LastChar; a line break after every
    // sixteenth keeps the object readable.
    for (int code = 32; code < 256; ++code) {
        body += QByteArray::number(widths[code]);
        body += code % 16 == 15 ? '\n' : ' ';
    }
    return body + "] >>";
}

} // namespace

QByteArray writeStandardFontPdf(QList<ReportPageOps> pages, const StandardReportFonts& fonts,
                                const QString& title, const QString& creator) {
    PdfFile pdf;
    // These are reserved first, so the catalog, page tree and information are objects 1 to 3
    // whatever the page count; their bodies are written only once the pages are known.
    const int catalog = pdf.reserve();
    const int pageTree = pdf.reserve();
    const int info = pdf.reserve();
    int fontObjects[StandardReportFonts::FontCount];
    const char* names[StandardReportFonts::FontCount] = {"Helvetica", "Helvetica-Bold", "Courier"};
    for (int f = 0; f < StandardReportFonts::FontCount; ++f) {
        fontObjects[f] = pdf.reserve();
        pdf.object(fontObjects[f],
                   fontObject(names[f], fonts.widths(StandardReportFonts::Font(f))));
    }
    QByteArray resources = "<< /Font << ";
    for (int f = 0; f < StandardReportFonts::FontCount; ++f)
        resources +=
            "/F" + QByteArray::number(f + 1) + ' ' + QByteArray::number(fontObjects[f]) + " 0 R ";
    resources += ">> >>";
    QByteArray mediaBox = "[0 0 ";
    appendNumber(mediaBox, PageWidthPt);
    mediaBox += ' ';
    appendNumber(mediaBox, PageHeightPt);
    mediaBox += ']';

    QByteArray kids;
    const qsizetype pageCount = pages.size();
    // pages is taken by value so each page can be released as soon as its stream is written,
    // instead of every page staying alive alongside the growing PDF.
    for (ReportPageOps& page : pages) {
        const int pageObject = pdf.reserve();
        const int content = pdf.reserve();
        pdf.stream(content, pageContent(page));
        page = ReportPageOps(); // written: its memory goes back at once
        pdf.object(pageObject, "<< /Type /Page /Parent " + QByteArray::number(pageTree) +
                                   " 0 R /MediaBox " + mediaBox + " /Resources " + resources +
                                   " /Contents " + QByteArray::number(content) + " 0 R >>");
        kids += QByteArray::number(pageObject) + " 0 R ";
    }
    // The page tree is written after the pages because its Kids and Count are known only then; its
    // number was fixed earlier, so each page's Parent already points at it.
    pdf.object(pageTree, "<< /Type /Pages /Kids [" + kids + "] /Count " +
                             QByteArray::number(pageCount) + " >>");
    pdf.object(catalog, "<< /Type /Catalog /Pages " + QByteArray::number(pageTree) + " 0 R >>");
    pdf.object(info, "<< /Title " + infoText(title) + " /Creator " + infoText(creator) +
                         " /Producer " + infoText(creator) + " /CreationDate (D:" +
                         QDateTime::currentDateTimeUtc().toString("yyyyMMddHHmmss").toLatin1() +
                         "Z) >>");
    return pdf.finish(catalog, info);
}
