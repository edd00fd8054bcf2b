/*
 * Records the cells an edit wrote together with the rectangle they span, computes those changes
 * between two grids, and replays them either forward or backward.
 */
#include "topics/cell_changes.h"

void CellChanges::add(int row, int column, const QString& before, const QString& after) {
    // The first change sets the bounds, so the initial -1 last row and column never enter the qMin
    // or qMax.
    if (cells.isEmpty()) {
        firstRow = lastRow = row;
        firstColumn = lastColumn = column;
    } else {
        firstRow = qMin(firstRow, row);
        lastRow = qMax(lastRow, row);
        firstColumn = qMin(firstColumn, column);
        lastColumn = qMax(lastColumn, column);
    }
    cells.append({row, column, before, after});
}

CellChanges cellChangesBetween(const TextGrid& before, const TextGrid& after) {
    CellChanges changes;
    // Only the region the two grids share is compared; cells in extra rows or columns record no
    // change.
    const int rows = qMin(before.rowCount(), after.rowCount());
    const int columns = qMin(before.columnCount(), after.columnCount());
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column) {
            const QString& old = before.cell(row, column);
            const QString& now = after.cell(row, column);
            if (old != now) changes.add(row, column, old, now);
        }
    return changes;
}

void applyCellChanges(TextGrid& grid, const CellChanges& changes, bool undo) {
    if (undo) {
        // Backwards, so that a cell written twice gets its first text back.
        for (auto it = changes.cells.crbegin(); it != changes.cells.crend(); ++it)
            grid.setCell(it->row, it->column, it->before);
        return;
    }
    // Forward order, so when a cell was written twice, the last text wins.
    for (const CellChange& change : changes.cells)
        grid.setCell(change.row, change.column, change.after);
}
