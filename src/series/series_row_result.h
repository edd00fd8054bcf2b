#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class TextTable;

// What a row of a series did (or, in a dry run, would do) to its configuration.
enum class SeriesOutcome { Created, Updated, Unchanged, Failed };

struct SeriesRowResult {
    int line = 0; // the row's line in the spreadsheet
    QString name; // the Name column as given
    QString dir;  // the configuration's folder
    SeriesOutcome outcome = SeriesOutcome::Failed;
    QString reason; // Failed: the line, the column and what is wrong
    // What the row changes, in the wording of `diff` (a new configuration against the
    // template); filled when the job was asked for it.
    QStringList changes;
    QString updateAddress; // the row's UpdateAddress

    bool succeeded() const { return outcome != SeriesOutcome::Failed; }
};

// "created", "updated", "unchanged" or "failed".
QString outcomeWord(SeriesOutcome outcome, const TextTable& texts);

// The one line of the command-line tool: "<name>: created", "<name>: failed: <reason>".
QString resultLine(const SeriesRowResult& result, const TextTable& texts);

// The results of a series as CSV (the rule export's form): Line, Name, Result, Folder, Changes
// or reason (one change per line of the cell).
QByteArray seriesRowResultsCsv(const QList<SeriesRowResult>& results, const TextTable& texts);
