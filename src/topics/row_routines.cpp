/*
 * Runs the shared row commands by copying data cells from row to row instead of inserting or
 * removing rows, so the grid's size never changes. Every command except writeTableRow first checks
 * that the row lies in 1..rowCount()-1.
 */
#include "topics/row_routines.h"

namespace {

bool isDataRow(const TextGrid& grid, int row) {
    return row >= 1 && row < grid.rowCount();
}

void copyDataCells(TextGrid& grid, int fromRow, int toRow) {
    for (int c = 1; c < grid.columnCount(); ++c)
        grid.setCell(toRow, c, grid.cell(fromRow, c));
}

void emptyDataCells(TextGrid& grid, int row) {
    for (int c = 1; c < grid.columnCount(); ++c)
        grid.setCell(row, c, QString());
}

} // namespace

void deleteTableRow(int row, TextGrid& grid) {
    if (!isDataRow(grid, row)) return;
    // Rows are copied top down so that each row is read before it is overwritten. The last row,
    // now a duplicate, is then emptied.
    for (int r = row; r <= grid.rowCount() - 2; ++r)
        copyDataCells(grid, r + 1, r);
    emptyDataCells(grid, grid.rowCount() - 1);
}

void insertTableRow(int row, TextGrid& grid, bool markFirst) {
    if (!isDataRow(grid, row)) return;
    // Rows are copied bottom up, starting with the last row, whose old content is the one dropped.
    for (int r = grid.rowCount() - 2; r >= row; --r)
        copyDataCells(grid, r, r + 1);
    emptyDataCells(grid, row);
    if (markFirst) grid.setCell(row, 1, QStringLiteral("Y"));
}

void copyTableRow(const TextGrid& grid, int row, QStringList& clipboard) {
    if (!isDataRow(grid, row)) return;
    // The clipboard is replaced only for a data row; otherwise it keeps its old content.
    clipboard.clear();
    for (int c = 1; c < grid.columnCount(); ++c)
        clipboard.append(grid.cell(row, c));
}

bool isTableRowUsed(const TextGrid& grid, int row) {
    for (int c = 1; c < grid.columnCount(); ++c)
        if (!grid.isCheckBoxColumn(c) && !grid.cell(row, c).trimmed().isEmpty()) return true;
    return false;
}

PasteCheck checkTablePaste(const TextGrid& grid, int row, bool allowed,
                           const QStringList& clipboard) {
    // The refusals are checked in a fixed order: a bad row first, then a clipboard from elsewhere,
    // then a column count that does not match.
    if (!isDataRow(grid, row)) return PasteCheck::NotADataRow;
    if (!allowed) return PasteCheck::NothingCopied;
    if (grid.columnCount() - 1 != clipboard.size()) return PasteCheck::OtherTable;
    return isTableRowUsed(grid, row) ? PasteCheck::OverwritesRow : PasteCheck::Fits;
}

void writeTableRow(TextGrid& grid, int row, const QStringList& clipboard) {
    // There is no bounds check here: checkTablePaste must already have matched the clipboard's
    // size to columnCount() - 1.
    for (int i = 0; i < clipboard.size(); ++i)
        grid.setCell(row, i + 1, clipboard.at(i));
}
