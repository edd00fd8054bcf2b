/*
 * Writes and reads the results file kept beside a spreadsheet. The header's first field, "Name",
 * is what marks a file as a results file. Columns are found by their header name, so they may come
 * in any order, and a missing column reads as empty.
 */
#include "series/series_results.h"
#include "common/text_index.h"

#include "common/app_error.h"
#include "common/file_read.h"
#include "series/series_sheet.h"
#include "topics/csv_table.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QStringList& resultColumns() {
    static const QStringList columns{
        QStringLiteral("Name"),   QStringLiteral("Address"),      QStringLiteral("Time"),
        QStringLiteral("Result"), QStringLiteral("Bank1_SHA256"), QStringLiteral("Bank2_SHA256")};
    return columns;
}

} // namespace

QString seriesResultsPath(const QString& sheetPath) {
    const QFileInfo sheet(sheetPath);
    // completeBaseName drops only the last suffix: "SITES.csv" becomes "SITES.results.csv", and
    // "a.b.csv" becomes "a.b.results.csv".
    return sheet.dir().filePath(sheet.completeBaseName() + QStringLiteral(".results.csv"));
}

bool SeriesResultRecord::done() const {
    return result == SeriesUpdateDone;
}

QByteArray seriesResultsCsv(const QList<SeriesResultRecord>& records) {
    QList<QStringList> rows{resultColumns()};
    for (const SeriesResultRecord& r : records)
        rows.append({r.name, r.address, r.time, r.result, r.bank1Sha256, r.bank2Sha256});
    return writeCsv(rows);
}

QList<SeriesResultRecord> readSeriesResults(const QString& path) {
    // One row more than a sheet may hold, to leave room for the header.
    const CsvLimits limits{1 + MaxSeriesRows, MaxSeriesColumns, MaxSeriesFieldChars};
    const CsvTable csv = readCsv(readWholeFile(path, MaxSeriesSheetBytes), path, limits);
    // A read that stopped early, at a limit, is reported at the line and column where it stopped.
    if (csv.stop != CsvTable::Stop::AtEnd)
        throw AppError::inXml(path, csv.stopLine, csv.stopColumn, TextResultsFileTooLarge);
    if (csv.records.isEmpty() ||
        csv.records.first().fields.value(0).trimmed() != resultColumns().first())
        throw AppError::inFile(path, TextNotResultsFile);
    QList<int> columnOf;
    for (const QString& column : resultColumns())
        columnOf.append(int(csv.records.first().fields.indexOf(column)));
    QList<SeriesResultRecord> records;
    for (qsizetype r = 1; r < csv.records.size(); ++r) {
        const QStringList& f = csv.records[r].fields;
        // A column absent from the header, or a row too short for it, gives an empty string.
        auto at = [&](int i) { return columnOf[i] < 0 ? QString() : f.value(columnOf[i]); };
        records.append({at(0), at(1), at(2), at(3), at(4), at(5)});
    }
    return records;
}
