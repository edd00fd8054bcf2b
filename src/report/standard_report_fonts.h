#pragma once

#include "report/report_layout.h"

#include <array>

// The three fonts every PDF reader has (Helvetica, Helvetica-Bold, Courier) in the
// Windows-1252 ("WinAnsi") encoding: a PDF that uses them needs no embedded font and
// positions each character by a width table, so writing it costs little more than the text.
// The layout uses the fonts' published widths, and the PDF carries the same table, so its
// pages show exactly that layout; no system font is looked at.

// The Windows-1252 code of a character, -1 when it has none.
int winAnsiCode(char32_t c);
// Whether every character of the text has one (line breaks and other control characters
// count as blanks).
bool isWinAnsiText(QStringView text);

class StandardReportFonts : public ReportFonts {
public:
    enum Font { Helvetica, HelveticaBold, Courier, FontCount };
    using Widths = std::array<quint16, 256>; // per mille of the font size, by code

    StandardReportFonts();

    double advance(int face, char32_t c) const override;
    double ascent(int face) const override;
    double lineHeight(int face) const override;

    static Font fontOf(int face);
    const Widths& widths(Font font) const { return widths_[font]; }

private:
    double advanceOf(int face, char32_t c) const;

    std::array<Widths, FontCount> widths_{};
    // Each face's advance of the first 256 characters in layout units: most text is ASCII.
    std::array<std::array<double, 256>, ReportFaceCount> latin1Advances_{};
};
