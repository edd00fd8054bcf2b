#pragma once

#include "report/report_document.h"

#include <QDateTime>
#include <QList>
#include <QString>

class TextTable;

// The hand-over report of a series: the hand-over report's cover and sign-off around one
// table of the converters of a spreadsheet, each with its addresses, PROFIBUS address, client
// identifier, the SHA-256 of its images (when they are current) and its last update from the
// series' results file.
struct SeriesReportRow {
    QString name;
    QString cableAddress;  // the converter's own address (or DHCP)
    QString updateAddress; // the row's UpdateAddress
    QString profibusAddress;
    QString clientId;
    QString images; // both checksums, or why there are none
    bool imagesCurrent = false;
    QString lastUpdate; // the result and its time, or that there is none
    bool updateFailed = false;
    bool missing = false;   // no configuration of that name: nothing else is shown
    bool installed = false; // its last update succeeded
};

struct SeriesReportData {
    QString sheetName; // the spreadsheet's file name
    QList<SeriesReportRow> rows;
    int missing() const;      // rows without a configuration
    int notInstalled() const; // rows whose converter is not installed (missing ones included)
};

// Reads the spreadsheet, each row's configuration in configurationsDir and SITES.results.csv
// beside the spreadsheet (when there is one). A configuration that cannot be read is a row
// that says why; one that is not there is a row that says it is missing (no value is made up).
// Throws AppError for a spreadsheet or results file that cannot be read.
SeriesReportData gatherSeriesReportData(const QString& sheetPath, const QString& configurationsDir,
                                        const TextTable& texts);

ReportDocument seriesReportDocument(const SeriesReportData& data, const TextTable& texts,
                                    const QDateTime& when);

// The report as one PDF (A4), written with the safe writer, and what it holds. Needs a
// QGuiApplication.
SeriesReportData writeSeriesReport(const QString& sheetPath, const QString& configurationsDir,
                                   const QString& pdfPath, const TextTable& texts,
                                   const QDateTime& when = QDateTime::currentDateTime());
