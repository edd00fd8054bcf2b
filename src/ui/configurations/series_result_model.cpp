/*
 * Presents a list of SeriesRowResult as a read-only four-column table, one row per spreadsheet
 * row. The dialog replaces the whole list with setResults for a preview, and one row at a time
 * with setResult as a run reports. Failed rows are drawn in red. The Details column puts the
 * changes on one line, or the reason a row failed, and its tool tip holds the full list.
 */
#include "ui/configurations/series_result_model.h"

#include "common/text_index.h"
#include "texts/text_table.h"

#include <QBrush>
#include <QColor>

namespace {

// A tool tip taller than the screen hides everything; the saved results hold every change.
constexpr qsizetype MaxToolTipLines = 20;

// Cuts a long list and counts what was left out: 25 lines give the first 20 and a last line "…
// +5".
QString toolTipOf(const QStringList& lines) {
    if (lines.size() <= MaxToolTipLines) return lines.join(QLatin1Char('\n'));
    return lines.first(MaxToolTipLines).join(QLatin1Char('\n')) +
           QStringLiteral("\n\u2026 +%1").arg(lines.size() - MaxToolTipLines);
}

} // namespace

SeriesResultModel::SeriesResultModel(const TextTable& texts, QObject* parent)
    : QAbstractTableModel(parent), texts_(texts) {}

int SeriesResultModel::rowCount(const QModelIndex& parent) const {
    // A flat table: a valid parent has no child rows.
    return parent.isValid() ? 0 : int(results_.size());
}

int SeriesResultModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant SeriesResultModel::data(const QModelIndex& index, int role) const {
    // An index past the list's end gives an empty value instead of reading out of range.
    if (!index.isValid() || index.row() >= results_.size()) return {};
    const SeriesRowResult& r = results_.at(index.row());
    if (role == Qt::ForegroundRole && r.outcome == SeriesOutcome::Failed)
        return QBrush(QColor(0xB0, 0x00, 0x20));
    if (role == Qt::ToolTipRole && index.column() == DetailsColumn)
        return r.succeeded() ? toolTipOf(r.changes) : r.reason;
    if (role != Qt::DisplayRole) return {};
    switch (index.column()) {
    case LineColumn:
        return r.line;
    case NameColumn:
        return r.name;
    case OutcomeColumn:
        return outcomeWord(r.outcome, texts_);
    case DetailsColumn:
        // One line in the table; the whole text in the tool tip.
        return r.succeeded() ? r.changes.join(QStringLiteral("; ")) : r.reason;
    default:
        return {};
    }
}

QVariant SeriesResultModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    static constexpr int Titles[ColumnCount] = {TextLineColumn, TextNameColumn, TextResultColumn,
                                                TextDetailsColumn};
    // A section outside the four columns gives an empty value.
    return section >= 0 && section < ColumnCount ? texts_.text(Titles[section]) : QVariant();
}

void SeriesResultModel::setResults(const QList<SeriesRowResult>& results) {
    beginResetModel();
    results_ = results;
    endResetModel();
}

void SeriesResultModel::setResult(int row, const SeriesRowResult& result) {
    // A row outside the list is ignored, so the list must already be sized, as run() makes sure.
    if (row < 0 || row >= results_.size()) return;
    results_[row] = result;
    // Only that row's cells are refreshed, not the whole table.
    emit dataChanged(index(row, 0), index(row, ColumnCount - 1));
}
