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
    QString templateDir;      // the template configuration, resolved
    QString sheetPath;        // the spreadsheet, resolved
    QString intoDir;          // where the configurations are; empty: beside the template
    bool dryRun = false;      // plan every row, write nothing
    bool withChanges = false; // fill each result's changes (the dry run always does)
};

// A series of configurations made from a template and a spreadsheet: one row, one
// configuration. A row makes its configuration when it does not exist, or brings an existing
// one to the template plus the row; only files whose bytes change are written, so a second run
// with the same inputs writes nothing. A row that fails leaves its configuration as it was and
// the others go on.
class SeriesJob {
public:
    // Reads the template and the spreadsheet and checks that every placeholder of the
    // template has a column. Throws AppError, before anything is written, for a template or
    // spreadsheet that cannot be read and for a placeholder without a column (naming it).
    SeriesJob(const SeriesRequest& request, const TextTable& texts);

    int rowCount() const { return int(sheet_.rows.size()); }
    const SeriesSheet& sheet() const { return sheet_; }
    const QString& intoDir() const { return intoDir_; }
    const SeriesTemplate& seriesTemplate() const { return template_; }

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
};
