#pragma once

#include <QByteArray>

struct ReportDocument;

// The page every report is printed on: A4, these margins in millimetres; the page foot
// (the document's footer and page numbers) stands in the bottom margin.
namespace ReportPage {
inline constexpr double WidthMm = 210;
inline constexpr double HeightMm = 297;
inline constexpr double LeftMm = 20;
inline constexpr double RightMm = 20;
inline constexpr double TopMm = 18;
inline constexpr double BottomMm = 22;
} // namespace ReportPage

// Lays the document out once, with the fonts measured for the PDF writer itself, and
// paints it: the PDF's bytes. Text is wrapped inside its column (at a space or a
// separator, anywhere in a word too long for the column), so nothing runs past a margin.
// Needs a QGuiApplication (fonts).
QByteArray renderReportPdf(const ReportDocument& document);
