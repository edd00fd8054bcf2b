/*
 * Turns the results of a series' rows into text: a word for each outcome from the text table, one
 * line for each row, and CSV with a fixed header.
 */
#include "series/series_row_result.h"

#include "common/text_index.h"
#include "texts/text_table.h"
#include "topics/csv_table.h"

#include <QDir>

QString outcomeWord(SeriesOutcome outcome, const TextTable& texts) {
    switch (outcome) {
    case SeriesOutcome::Created:
        return texts.text(SeriesText::Created);
    case SeriesOutcome::Updated:
        return texts.text(SeriesText::Updated);
    case SeriesOutcome::Unchanged:
        return texts.text(SeriesText::Unchanged);
    case SeriesOutcome::Failed:
        // Failed breaks out to the shared return, so any value that no case matches also reads as
        // failed.
        break;
    }
    return texts.text(SeriesText::Failed);
}

QString resultLine(const SeriesRowResult& result, const TextTable& texts) {
    QString line = QStringLiteral("%1: %2").arg(result.name, outcomeWord(result.outcome, texts));
    if (result.outcome == SeriesOutcome::Failed) line += QStringLiteral(": ") + result.reason;
    return line;
}

QByteArray seriesRowResultsCsv(const QList<SeriesRowResult>& results, const TextTable& texts) {
    QList<QStringList> rows{{QStringLiteral("Line"), QStringLiteral("Name"),
                             QStringLiteral("Result"), QStringLiteral("Folder"),
                             QStringLiteral("Details")}};
    for (const SeriesRowResult& r : results)
        rows.append({QString::number(r.line), r.name, outcomeWord(r.outcome, texts),
                     QDir::toNativeSeparators(r.dir),
                     r.succeeded() ? r.changes.join(QLatin1Char('\n')) : r.reason});
    return writeCsv(rows);
}
