/*
 * Row routines over a TextGrid whose row 0 and column 0 they never touch: data rows run from 1 to
 * rowCount - 1 and data cells from column 1. The clipboard holds one row's data cells in column
 * order; checkTablePaste decides whether it may go into a row and writeTableRow puts it there.
 */
#include "common/row_routines.h"

namespace {

bool isDataRow(const TextGrid& grid, int R) {
    return R >= 1 && R < grid.rowCount();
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

void deleteTableRow(int R, TextGrid& grid) {
    if (!isDataRow(grid, R)) return;
    // Each row takes the one below it, from R downwards, and the last row is then blanked.
    for (int r = R; r <= grid.rowCount() - 2; ++r)
        copyDataCells(grid, r + 1, r);
    emptyDataCells(grid, grid.rowCount() - 1);
}

void insertTableRow(int R, TextGrid& grid, bool markFirst) {
    if (!isDataRow(grid, R)) return;
    // Goes bottom-up so each row is copied before it is overwritten; the last row's content is
    // dropped. With rowCount 5 and R 2, row 3 goes to 4, row 2 goes to 3, and row 2 is emptied.
    for (int r = grid.rowCount() - 2; r >= R; --r)
        copyDataCells(grid, r, r + 1);
    emptyDataCells(grid, R);
    if (markFirst) grid.setCell(R, 1, QStringLiteral("Y"));
}

void copyTableRow(const TextGrid& grid, int R, QStringList& clipboard) {
    if (!isDataRow(grid, R)) return;
    // Cleared only for a data row, so an invalid R keeps the last copy.
    clipboard.clear();
    for (int c = 1; c < grid.columnCount(); ++c)
        clipboard.append(grid.cell(R, c));
}

bool isTableRowUsed(const TextGrid& grid, int R) {
    for (int c = 1; c < grid.columnCount(); ++c)
        if (!grid.isCheckBoxColumn(c) && !grid.cell(R, c).trimmed().isEmpty()) return true;
    return false;
}

PasteCheck checkTablePaste(const TextGrid& grid, int R, bool allowed,
                           const QStringList& clipboard) {
    if (!isDataRow(grid, R)) return PasteCheck::NotADataRow;
    if (!allowed) return PasteCheck::NothingCopied;
    // A clipboard from a table with a different column count is refused.
    if (grid.columnCount() - 1 != clipboard.size()) return PasteCheck::OtherTable;
    return isTableRowUsed(grid, R) ? PasteCheck::OverwritesRow : PasteCheck::Fits;
}

// Does no check of its own; checkTablePaste is where R and the clipboard's size are tested.
void writeTableRow(TextGrid& grid, int R, const QStringList& clipboard) {
    for (int i = 0; i < clipboard.size(); ++i)
        grid.setCell(R, i + 1, clipboard.at(i));
}
