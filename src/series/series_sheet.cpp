/*
 * Turns the bytes of a series spreadsheet into a SeriesSheet. withoutSeparatorLine first rewrites
 * a leading "sep=" line, readCsv splits the records within the series bounds, and refuseStop turns
 * any early stop of the reader into an error. The first record gives the column names through
 * headerColumns. Every later record becomes a row through sheetRow, which checks it against those
 * names and pads it to their count. Errors name the file given for messages and, where the record
 * tells it, the line and the column counted from 1.
 */
#include "series/series_sheet.h"

#include "common/app_error.h"
#include "common/file_read.h"
#include "common/text_index.h"
#include "texts/text_table.h"
#include "topics/csv_table.h"

#include <QDir>

namespace {

// Each stop except AtEnd throws, with the bound that was hit as the message's argument and the
// line and column where the reader stopped.
void refuseStop(const CsvTable& csv, const QString& name) {
    switch (csv.stop) {
    case CsvTable::Stop::AtEnd:
        return;
    case CsvTable::Stop::TooManyRecords:
        throw AppError::inXml(name, csv.stopLine, csv.stopColumn, SeriesText::TooManyRows,
                              {QString::number(MaxSeriesRows)});
    case CsvTable::Stop::FieldTooLong:
        throw AppError::inXml(name, csv.stopLine, csv.stopColumn, SeriesText::FieldTooLong,
                              {QString::number(MaxSeriesFieldChars)});
    case CsvTable::Stop::TooManyFields:
        throw AppError::inXml(name, csv.stopLine, csv.stopColumn, SeriesText::TooManyFields,
                              {QString::number(MaxSeriesColumns)});
    }
}

// Names are trimmed before they are compared, so " Name " counts as Name. Several empty names may
// stand side by side; only a repeated non-empty name throws, at the column of its second use.
QStringList headerColumns(const CsvRecord& header, const QString& name) {
    QStringList columns;
    for (qsizetype c = 0; c < header.fields.size(); ++c) {
        const QString column = header.fields[c].trimmed();
        if (!column.isEmpty() && columns.contains(column))
            throw AppError::inXml(name, header.fieldLines[c], int(c + 1), SeriesText::ColumnTwice,
                                  {column});
        columns.append(column);
    }
    if (!columns.contains(SeriesNameColumn))
        throw AppError(SeriesText::NoNameColumn, {QDir::toNativeSeparators(name)});
    return columns;
}

SeriesSheetRow sheetRow(const CsvRecord& record, const QStringList& columns, const QString& name) {
    SeriesSheetRow row;
    row.line = record.line();
    for (qsizetype c = 0; c < record.fields.size(); ++c) {
        if (c >= columns.size())
            throw AppError::inXml(name, record.fieldLines[c], int(c + 1),
                                  SeriesText::MoreFieldsThanColumns);
        // A column without a name may hold only empty values.
        if (columns[c].isEmpty() && !record.fields[c].isEmpty())
            throw AppError::inXml(name, record.fieldLines[c], int(c + 1),
                                  SeriesText::UnnamedColumnValue);
    }
    row.fields = record.fields;
    row.fieldLines = record.fieldLines;
    // Pads the row to the header's width, so fields.at(c) is valid for every column, and a padded
    // field's line is the row's first line. With three columns, the record "a,b" becomes "a", "b",
    // "".
    while (row.fields.size() < columns.size()) {
        row.fields.append(QString());
        row.fieldLines.append(row.line);
    }
    return row;
}

// Excel writes "sep=;" as the first line of a CSV to name its separator. The line is left as
// the bare separator: a record of empty fields (skipped, so the lines keep their numbers) that
// names the separator to the reader, which counts the separators of the first line.
QByteArray withoutSeparatorLine(QByteArray bytes) {
    const qsizetype start = bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    // Compared in lower case, so "SEP=" counts too; bytes without such a line come back untouched.
    if (bytes.mid(start, 4).toLower() != "sep=") return bytes;
    qsizetype end = start + 4;
    while (end < bytes.size() && bytes[end] != '\n' && bytes[end] != '\r')
        ++end;
    const QByteArray separator = bytes.mid(start + 4, end - start - 4).trimmed();
    if (separator != ";" && separator != ",") return bytes;
    // For "sep=;\r\nName;X" the result is ";\r\nName;X": the line ending stays, so the header
    // keeps its line number.
    bytes.replace(start, end - start, separator);
    return bytes;
}

} // namespace

QString seriesColumnLetters(int column) {
    QString letters;
    // Bijective base 26: column 27 gives n = 28, so first 'B' from 27 % 26, then n = 1 gives 'A',
    // making "AB".
    for (int n = column + 1; n > 0; n = (n - 1) / 26)
        letters.prepend(QChar(u'A' + (n - 1) % 26));
    return letters;
}

QString SeriesSheet::value(int row, const QString& column) const {
    const int c = columnOf(column);
    // `row` must be a valid index; an existing column always has a field, since sheetRow pads each
    // row.
    return c < 0 ? QString() : rows.at(row).fields.at(c);
}

SeriesSheet parseSeriesSheet(const QByteArray& bytes, const QString& nameForMessages) {
    // One record more than MaxSeriesRows, because the header is a record too.
    const CsvLimits limits{1 + MaxSeriesRows, MaxSeriesColumns, MaxSeriesFieldChars};
    const CsvTable csv = readCsv(withoutSeparatorLine(bytes), nameForMessages, limits);
    refuseStop(csv, nameForMessages);
    // A header alone, or no record at all, is a sheet without rows.
    if (csv.records.size() < 2)
        throw AppError(SeriesText::NoRows, {QDir::toNativeSeparators(nameForMessages)});
    SeriesSheet sheet;
    sheet.name = nameForMessages;
    sheet.columns = headerColumns(csv.records.first(), nameForMessages);
    sheet.rows.reserve(csv.records.size() - 1);
    // Record r becomes row r - 1, since record 0 is the header.
    for (qsizetype r = 1; r < csv.records.size(); ++r)
        sheet.rows.append(sheetRow(csv.records[r], sheet.columns, nameForMessages));
    return sheet;
}

SeriesSheet readSeriesSheet(const QString& path) {
    return parseSeriesSheet(readWholeFile(path, MaxSeriesSheetBytes), path);
}
