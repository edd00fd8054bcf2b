/*
 * Holds the Windows-1252 mapping and the width tables of the three standard fonts, and turns them
 * into the metrics the report layout asks for. winAnsiCode maps a character to its code: 0x20–0x7E
 * and 0xA0–0xFF map to themselves, and the rest are looked up in High. isWinAnsiText and advanceOf
 * build on it. The constructor copies the width tables by code, then fills a per-face cache of
 * advances for the first 256 characters; advance uses this cache before falling back to advanceOf.
 * Every metric scales a per-mille or em value by the face's point size and converts points to
 * layout units.
 */
#include "report/standard_report_fonts.h"

namespace {

// Windows-1252 codes 0x80 to 0x9F; 0 where the code is unused.
constexpr char16_t High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

// The widths of the standard fonts, codes 32 to 255 of Windows-1252, per mille of the font
// size: the published metrics of Helvetica, Helvetica-Bold and Courier (0 for the codes
// the encoding leaves unused).
// clang-format off
constexpr quint16 HelveticaWidths[224] = {
    278, 278, 355, 556, 556, 889, 667, 191, 333, 333, 389, 584, 278, 333, 278, 278,
    556, 556, 556, 556, 556, 556, 556, 556, 556, 556, 278, 278, 584, 584, 584, 556,
    1015, 667, 667, 722, 722, 667, 611, 778, 722, 278, 500, 667, 556, 833, 722, 778,
    667, 778, 722, 667, 611, 722, 667, 944, 667, 667, 611, 278, 278, 278, 469, 556,
    333, 556, 556, 500, 556, 556, 278, 556, 556, 222, 222, 500, 222, 833, 556, 556,
    556, 556, 333, 500, 278, 556, 500, 722, 500, 500, 500, 334, 260, 334, 584, 278,
    556, 0, 222, 556, 333, 1000, 556, 556, 333, 1000, 667, 333, 1000, 0, 611, 0,
    0, 222, 222, 333, 333, 350, 556, 1000, 333, 1000, 500, 333, 944, 0, 500, 667,
    278, 333, 556, 556, 556, 556, 260, 556, 333, 737, 370, 556, 584, 0, 737, 333,
    400, 584, 333, 333, 333, 556, 537, 278, 333, 333, 365, 556, 834, 834, 834, 611,
    667, 667, 667, 667, 667, 667, 1000, 722, 667, 667, 667, 667, 278, 278, 278, 278,
    722, 722, 778, 778, 778, 778, 778, 584, 778, 722, 722, 722, 722, 667, 667, 611,
    556, 556, 556, 556, 556, 556, 889, 500, 556, 556, 556, 556, 278, 278, 278, 278,
    556, 556, 556, 556, 556, 556, 556, 584, 611, 556, 556, 556, 556, 500, 556, 500,
};
constexpr quint16 HelveticaBoldWidths[224] = {
    278, 333, 474, 556, 556, 889, 722, 238, 333, 333, 389, 584, 278, 333, 278, 278,
    556, 556, 556, 556, 556, 556, 556, 556, 556, 556, 333, 333, 584, 584, 584, 611,
    975, 722, 722, 722, 722, 667, 611, 778, 722, 278, 556, 722, 611, 833, 722, 778,
    667, 778, 722, 667, 611, 722, 667, 944, 667, 667, 611, 333, 278, 333, 584, 556,
    333, 556, 611, 556, 611, 556, 333, 611, 611, 278, 278, 556, 278, 889, 611, 611,
    611, 611, 389, 556, 333, 611, 556, 778, 556, 556, 500, 389, 280, 389, 584, 278,
    556, 0, 278, 556, 500, 1000, 556, 556, 333, 1000, 667, 333, 1000, 0, 611, 0,
    0, 278, 278, 500, 500, 350, 556, 1000, 333, 1000, 556, 333, 944, 0, 500, 667,
    278, 333, 556, 556, 556, 556, 280, 556, 333, 737, 370, 556, 584, 0, 737, 333,
    400, 584, 333, 333, 333, 611, 556, 278, 333, 333, 365, 556, 834, 834, 834, 611,
    722, 722, 722, 722, 722, 722, 1000, 722, 667, 667, 667, 667, 278, 278, 278, 278,
    722, 722, 778, 778, 778, 778, 778, 584, 778, 722, 722, 722, 722, 667, 667, 611,
    556, 556, 556, 556, 556, 556, 889, 556, 556, 556, 556, 556, 278, 278, 278, 278,
    611, 611, 611, 611, 611, 611, 611, 584, 611, 611, 611, 611, 611, 556, 611, 556,
};
constexpr quint16 CourierWidths[224] = {
    600, 600, 600, 600, 600, 600, 600, 600, 600, 600, 600, 600, 600, 600, 600, 600,
    600, 600, 600, 600, 600, 600, 600, 600, 600, 600, 600, 600, 600, 600, 600, 600,
    600, 600, 600, 600, 600, 600, 600, 600, 600, 600, 600, 600, 600, 600, 600, 600,
    600, 600, 600, 600, 600, 600, 600, 600, 600, 600, 600, 600, 600, 600, 600, 600,
    600, 600, 600, 600, 600, 600, 600, 600, 600, 600, 600, 600, 600, 600, 600, 600,
    600, 600, 600, 600, 600, 600, 600, 600, 600, 600, 600, 600, 600, 600, 600, 600,
    600, 0, 600, 600, 600, 600, 600, 600, 600, 600, 600, 600, 600, 0, 600, 0,
    0, 600, 600, 600, 600, 600, 600, 600, 600, 600, 600, 600, 600, 0, 600, 600,
    600, 600, 600, 600, 600, 600, 600, 600, 600, 600, 600, 600, 600, 0, 600, 600,
    600, 600, 600, 600, 600, 600, 600, 600, 600, 600, 600, 600, 600, 600, 600, 600,
    600, 600, 600, 600, 600, 600, 600, 600, 600, 600, 600, 600, 600, 600, 600, 600,
    600, 600, 600, 600, 600, 600, 600, 600, 600, 600, 600, 600, 600, 600, 600, 600,
    600, 600, 600, 600, 600, 600, 600, 600, 600, 600, 600, 600, 600, 600, 600, 600,
    600, 600, 600, 600, 600, 600, 600, 600, 600, 600, 600, 600, 600, 600, 600, 600,
};
// clang-format on

// Em fractions of the three fonts' vertical metrics (the same for all three in practice).
constexpr double Ascent = 0.76;
// Line spacing of 1.2 em: a 10 pt face advances 12 points per line before conversion to layout
// units.
constexpr double LineHeight = 1.2;

double unitsPerPoint() {
    // Layout units per point, a point being 1/72 inch.
    return ReportUnitsPerInch / 72.0;
}

} // namespace

int winAnsiCode(char32_t c) {
    // In these two ranges Windows-1252 and Unicode agree, so the character is its own code; DEL
    // and the C1 range fall through to the table search and find nothing.
    if ((c >= 0x20 && c < 0x7F) || (c >= 0xA0 && c <= 0xFF)) return int(c);
    for (int i = 0; i < 32; ++i)
        if (High[i] != 0 && High[i] == c) return 0x80 + i;
    return -1;
}

bool isWinAnsiText(QStringView text) {
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // Fast path: ASCII, control characters included since they print as blanks, and the range
        // that maps to itself need no search.
        if (u < 0x7F || (u >= 0xA0 && u <= 0xFF)) continue;
        if (winAnsiCode(u) < 0) return false;
    }
    return true;
}

StandardReportFonts::StandardReportFonts() {
    const quint16* tables[FontCount] = {HelveticaWidths, HelveticaBoldWidths, CourierWidths};
    for (int f = 0; f < FontCount; ++f)
        for (int code = 32; code < 256; ++code)
            widths_[f][code] = tables[f][code - 32];
    // This must follow the width copy, because advanceOf reads widths_. Characters 0x80 to 0x9F
    // have no code, so their cached advance is that of "?".
    for (int face = 0; face < ReportFaceCount; ++face)
        for (char32_t c = 0; c < 256; ++c)
            latin1Advances_[face][c] = advanceOf(face, c);
}

StandardReportFonts::Font StandardReportFonts::fontOf(int face) {
    const ReportFaceStyle& style = reportFaceStyle(face);
    // Monospace wins over bold: a bold monospace face still uses Courier.
    return style.monospace ? Courier : style.bold ? HelveticaBold : Helvetica;
}

double StandardReportFonts::advance(int face, char32_t c) const {
    // Characters past 255 are recomputed on each call, which repeats the High search.
    return c < 256 ? latin1Advances_[face][c] : advanceOf(face, c);
}

double StandardReportFonts::advanceOf(int face, char32_t c) const {
    // Control characters and DEL take a blank's width, and a character without a code takes the
    // width of "?". Example: any Courier character at 10 pt is 600 × 10 / 1000 = 6 points, then
    // scaled to layout units.
    int code = c < 0x20 || c == 0x7F ? 0x20 : winAnsiCode(c);
    if (code < 0) code = '?';
    return widths_[fontOf(face)][code] * reportFaceStyle(face).points * unitsPerPoint() / 1000.0;
}

double StandardReportFonts::ascent(int face) const {
    // 0.76 em above the baseline: 7.6 points for a 10 pt face, in layout units.
    return reportFaceStyle(face).points * Ascent * unitsPerPoint();
}

double StandardReportFonts::lineHeight(int face) const {
    return reportFaceStyle(face).points * LineHeight * unitsPerPoint();
}
