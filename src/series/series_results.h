#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// One converter's update in a series, as SITES.results.csv keeps it.
struct SeriesResultRecord {
    QString name;
    QString address;
    QString time;        // UTC, ISO 8601
    QString result;      // SeriesUpdateDone, "failed: " and the reason, or not attempted
    QString bank1Sha256; // hex, empty when the images were not made
    QString bank2Sha256;

    bool done() const;
};

// The results file of a spreadsheet: SITES.results.csv beside SITES.csv, so that two sheets in
// one folder keep records of their own.
QString seriesResultsPath(const QString& sheetPath);
inline const QString SeriesUpdateDone = QStringLiteral("ok");
inline const QString SeriesNotAttempted = QStringLiteral("not attempted");

// The file: a header row (Name, Address, Time, Result, Bank1_SHA256, Bank2_SHA256), then one
// record per converter, as the rule export writes CSV.
QByteArray seriesResultsCsv(const QList<SeriesResultRecord>& records);

// Reads such a file (the CSV rules of the rule import); a record's last state wins.
// Throws AppError naming the line and column of a file that is not one.
QList<SeriesResultRecord> readSeriesResults(const QString& path);
