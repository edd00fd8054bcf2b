#pragma once

#include "series/series_row_result.h"
#include "series/series_sheet.h"
#include "series/series_template.h"

#include <QHash>
#include <QString>

#include <functional>

class ConfigurationLock;
class TextTable;

struct SeriesRequest {
    QString templateDir;                // the template configuration, resolved
    QString sheetPath;                  // the spreadsheet, resolved
    QString intoDir;                    // where the configurations are; empty: beside the template
    bool dryRun = false;                // plan every row, write nothing
    bool withChanges = false;           // fill each result's changes (the dry run always does)
    bool updateAddressRequired = false; // a row without UpdateAddress fails (an update follows)
};

// A series of configurations made from a template and a spreadsheet: one row, one
// configuration. A row makes its configuration when it does not exist, or brings an existing
// one to the template plus the row; only files whose bytes change are written, so a second run
// with the same inputs writes nothing. A row that fails leaves its configuration as it was and
// the others go on.
class SeriesJob {
public:
    // Reads the template and the spreadsheet and checks that every placeholder of the
    // template has a column and that no column is a slip of a parameter's name. Throws
    // AppError, before anything is written, for a template or spreadsheet that cannot be read,
    // for the placeholders without a column (naming them all) and for such a column.
    SeriesJob(const SeriesRequest& request, const TextTable& texts);

    int rowCount() const { return int(sheet_.rows.size()); }
    const SeriesSheet& sheet() const { return sheet_; }
    const QString& intoDir() const { return intoDir_; }
    const SeriesTemplate& seriesTemplate() const { return template_; }
    // What is said before the rows, in every run and the dry run: the columns ignored, the
    // addresses rows share.
    const QStringList& notices() const { return notices_; }

    // What a caller does to a configuration its row has made or brought up to date, under
    // the same lock (a series compiles it there).
    using UnderLock = std::function<void(const ConfigurationLock& held, const QString& dir)>;

    // Plans the row and, unless a dry run, writes its configuration (whole or not at all,
    // under its lock), then runs underLock on it while the lock is still held. A row's own
    // failure is its result, never thrown.
    SeriesRowResult runRow(int row, const UnderLock& underLock = {}) const;

private:
    struct Target;
    Target plannedTarget(int row) const;
    QHash<QString, QString> rowValues(int row) const;
    // A parameter's value for a row: its column, or the template's with placeholders filled.
    QString rowParam(int row, const QHash<QString, QString>& values, const char* name) const;
    void checkAcrossRows();
    void applyToNew(const Target& target, SeriesRowResult& result,
                    const UnderLock& underLock) const;
    void applyToExisting(const Target& target, SeriesRowResult& result,
                         const UnderLock& underLock) const;

    SeriesRequest request_;
    const TextTable& texts_;
    SeriesTemplate template_;
    SeriesSheet sheet_;
    QString intoDir_;
    QHash<QString, int> firstLineOfName_; // by name in lower case
    QStringList notices_;
    QHash<int, QString> rowRefusals_; // by row: refused for what another row holds
};
