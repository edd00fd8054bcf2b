#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class TextTable;

// The spreadsheet of a series: a header row naming the columns, then one row per converter.
// "Name" is the configuration's folder name; a column named like a parameter of ParGen.xml
// gives that parameter's value; every column is also a placeholder ({Column}) for the
// template's texts.
struct SeriesSheetRow {
    int line = 0;          // the CSV line the row starts on (the header is line 1 or later)
    QStringList fields;    // one per column of the header, missing trailing fields empty
    QList<int> fieldLines; // the line each field starts on
};

struct SeriesSheet {
    QString name; // the file, for messages
    QStringList columns;
    QList<SeriesSheetRow> rows;

    // The column's position, -1 when the sheet has no such column (exact spelling).
    int columnOf(const QString& column) const { return int(columns.indexOf(column)); }
    // The row's value in a column; empty for a column the sheet lacks.
    QString value(int row, const QString& column) const;
};

// The required column and the column the update reads the converter's address from.
inline const QString SeriesNameColumn = QStringLiteral("Name");
inline const QString SeriesUpdateAddressColumn = QStringLiteral("UpdateAddress");

// A column as a spreadsheet shows it: 0 is "A", 25 "Z", 26 "AA".
QString seriesColumnLetters(int column);

// Bounds of a series spreadsheet: far more sites than a plant has, read in bounded memory.
constexpr qint64 MaxSeriesSheetBytes = 4 * 1024 * 1024;
constexpr int MaxSeriesRows = 10000;
constexpr int MaxSeriesColumns = 256;
constexpr int MaxSeriesFieldChars = 65535;

// Reads the spreadsheet as the rule import reads CSV (a first line "sep=;" as Excel writes
// it taken, UTF-8 with or without a byte-order mark,
// comma or semicolon, spreadsheet-safe cells taken back, empty records skipped) within the
// bounds above. Throws AppError naming the line and column for a file that is not CSV, a
// header without "Name", a column named twice or a value under a column without a name, and
// for a file without rows.
SeriesSheet parseSeriesSheet(const QByteArray& bytes, const QString& nameForMessages);

// The file, read without following a link and refused unread beyond MaxSeriesSheetBytes.
SeriesSheet readSeriesSheet(const QString& path);
