#pragma once

#include "series/series_row_result.h"

#include <QAbstractTableModel>
#include <QList>

class TextTable;

// The rows of a series as the Series window shows them: line, name, what the row creates or
// changes (or did), and the changes or the reason it fails.
class SeriesResultModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { LineColumn, NameColumn, OutcomeColumn, DetailsColumn, ColumnCount };

    SeriesResultModel(const TextTable& texts, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    void setResults(const QList<SeriesRowResult>& results);
    // Replaces one row's result (after it ran).
    void setResult(int row, const SeriesRowResult& result);
    const QList<SeriesRowResult>& results() const { return results_; }

private:
    const TextTable& texts_;
    QList<SeriesRowResult> results_;
};
