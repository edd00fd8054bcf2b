#include "report/standard_report_fonts.h"

#include <QFont>
#include <QFontMetricsF>

#include <cmath>

namespace {

// Windows-1252 codes 0x80 to 0x9F; 0 where the code is unused.
constexpr char16_t High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

char32_t unicodeOf(int code) {
    if (code >= 0x80 && code < 0xA0) return High[code - 0x80];
    return char32_t(code);
}

// Em fractions of the three fonts' vertical metrics (the same for all three in practice).
constexpr double Ascent = 0.76;
constexpr double LineHeight = 1.2;

double unitsPerPoint() {
    return ReportUnitsPerInch / 72.0;
}

} // namespace

int winAnsiCode(char32_t c) {
    if ((c >= 0x20 && c < 0x7F) || (c >= 0xA0 && c <= 0xFF)) return int(c);
    for (int i = 0; i < 32; ++i)
        if (High[i] != 0 && High[i] == c) return 0x80 + i;
    return -1;
}

bool isWinAnsiText(QStringView text) {
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x7F || (u >= 0xA0 && u <= 0xFF)) continue;
        if (winAnsiCode(u) < 0) return false;
    }
    return true;
}

StandardReportFonts::StandardReportFonts() {
    const struct {
        const char* family;
        QFont::StyleHint hint;
        bool bold;
    } fonts[FontCount] = {
        {"Helvetica", QFont::Helvetica, false},
        {"Helvetica", QFont::Helvetica, true},
        {"Courier", QFont::Courier, false},
    };
    for (int f = 0; f < FontCount; ++f) {
        QFont font(QString::fromLatin1(fonts[f].family));
        font.setStyleHint(fonts[f].hint);
        font.setBold(fonts[f].bold);
        font.setKerning(false);
        font.setPixelSize(1000);
        const QFontMetricsF metrics(font);
        for (int code = 0x20; code < 256; ++code) {
            const char32_t c = unicodeOf(code == 0x7F ? 0x20 : code);
            widths_[f][code] =
                c == 0 ? 0
                       : quint16(std::lround(metrics.horizontalAdvance(QString::fromUcs4(&c, 1))));
        }
    }
}

StandardReportFonts::Font StandardReportFonts::fontOf(int face) {
    const ReportFaceStyle& style = reportFaceStyle(face);
    return style.monospace ? Courier : style.bold ? HelveticaBold : Helvetica;
}

double StandardReportFonts::advance(int face, char32_t c) const {
    int code = c < 0x20 || c == 0x7F ? 0x20 : winAnsiCode(c);
    if (code < 0) code = '?';
    return widths_[fontOf(face)][code] * reportFaceStyle(face).points * unitsPerPoint() / 1000.0;
}

double StandardReportFonts::ascent(int face) const {
    return reportFaceStyle(face).points * Ascent * unitsPerPoint();
}

double StandardReportFonts::lineHeight(int face) const {
    return reportFaceStyle(face).points * LineHeight * unitsPerPoint();
}
