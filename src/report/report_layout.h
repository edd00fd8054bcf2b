#pragma once

#include "report/report_fonts.h"

#include <QLineF>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QStringView>

struct ReportDocument;

// Laying a report out on pages, apart from how the pages are then written: the layout is
// made once, with the widths of the fonts the writer will use, and the writer only draws
// what it is given.

// Layout units: 1/720 inch (a tenth of a point).
inline constexpr int ReportUnitsPerInch = 720;

enum class ReportInk : quint8 { Normal, Alert, Muted };

struct ReportTextOp {
    QPointF at; // left end of the baseline, in layout units from the page's top left
    QString text;
    quint8 face;
    ReportInk ink;
};

// What one page shows, drawn in this order: fills, thin grey lines, black rules, text.
struct ReportPageOps {
    bool landscape = false; // the page lies across
    QList<QRectF> fills;
    QList<QLineF> lines;
    QList<QLineF> rules;
    QList<ReportTextOp> texts;
};

// The pages of the document, page feet included.
QList<ReportPageOps> layOutReport(const ReportDocument& document, const ReportFonts& fonts);

// The text in lines no wider than width: broken at a line break, after a blank or a
// separator, and anywhere in a word longer than the line. Control characters show as blanks.
QStringList wrapReportText(const ReportFonts& fonts, int face, const QString& text, double width);
