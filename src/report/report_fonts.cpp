/*
 * Gives each report face its size and style, and measures text by summing per-character advances
 * from the writer's fonts.
 */
#include "report/report_fonts.h"

#include <QChar>

#include <algorithm>

const ReportFaceStyle& reportFaceStyle(int face) {
    static const ReportFaceStyle styles[ReportFaceCount] = {
        {22, true, false},   // title
        {14, true, false},   // heading
        {11, true, false},   // subheading
        {9, false, false},   // body
        {9, true, false},    // body, bold
        {7.5, false, false}, // cell
        {7.5, true, false},  // cell, bold
        {7.5, false, true},  // cell, monospace
        {7.5, false, false}, // page foot
    };
    // An out-of-range face falls back to the nearest entry: -1 gives the title style, and 20 the
    // page-foot style.
    return styles[std::clamp(face, 0, ReportFaceCount - 1)];
}

double ReportFonts::width(int face, QStringView text) const {
    double sum = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text.at(i).unicode();
        // A valid surrogate pair counts as one character; a lone surrogate is measured by itself.
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
            ++i;
        }
        sum += advance(face, c);
    }
    return sum;
}
