#pragma once

#include "report/report_document.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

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

// The fonts every report is drawn with, shipped with the program (DejaVu Sans, its bold and
// DejaVu Sans Mono, from Debian's fonts-dejavu-core) in the folder "fonts" of the shipped
// files, with their licence: a report looks the same on every system, whatever fonts the
// system has.
inline const QString ReportFontFolderName = QStringLiteral("fonts");
inline const QStringList ReportFontFiles = {QStringLiteral("DejaVuSans.ttf"),
                                            QStringLiteral("DejaVuSans-Bold.ttf"),
                                            QStringLiteral("DejaVuSansMono.ttf")};
inline const QString ReportSansFamily = QStringLiteral("DejaVu Sans");
inline const QString ReportMonospaceFamily = QStringLiteral("DejaVu Sans Mono");

// The folder the fonts are loaded from: beside the program (a build or portable folder), else
// the installation's share folder; empty when neither holds them.
QString reportFontFolder();

// Lays the document out once, with the widths of the fonts the PDF will use, and
// paints it: the PDF's bytes. Text is wrapped inside its column (at a space or a
// separator, anywhere in a word too long for the column), so nothing runs past a margin.
// The pages are painted through Qt's PDF writer with the shipped fonts (loaded on first use),
// which it embeds; it needs a QGuiApplication.
QByteArray renderReportPdf(ReportDocument document);
