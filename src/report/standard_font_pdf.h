#pragma once

#include "report/report_layout.h"

#include <QByteArray>

class StandardReportFonts;

// Writes laid-out pages as a PDF (A4) that uses only the standard fonts: every text must be
// Windows-1252 text (isWinAnsiText); anything else shows as "?". Page contents are
// compressed; title and creator go into the document information. Each page is dropped once
// it is written.
QByteArray writeStandardFontPdf(QList<ReportPageOps> pages, const StandardReportFonts& fonts,
                                const QString& title, const QString& creator);
