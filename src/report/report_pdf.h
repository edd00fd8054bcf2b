#pragma once

#include "report/report_document.h"

#include <QByteArray>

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

// Lays the document out once, with the widths of the fonts the PDF will use, and
// paints it: the PDF's bytes. Text is wrapped inside its column (at a space or a
// separator, anywhere in a word too long for the column), so nothing runs past a margin.
// The pages are painted through Qt's PDF writer, which embeds the system's fonts and needs a
// QGuiApplication.
QByteArray renderReportPdf(ReportDocument document);
