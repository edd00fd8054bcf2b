#pragma once

#include "topics/text_grid.h"

#include <QList>
#include <QString>

// One cell written by an edit: its text before and after.
struct CellChange {
    int row = 0;
    int column = 0;
    QString before;
    QString after;
};

// The cells an edit of a grid wrote, for undoing and redoing it; unchanged cells are left
// out, so that a day of edits keeps only what changed.
struct CellChanges {
    QList<CellChange> cells;
    // The rows and columns the changes span (empty when nothing changed).
    int firstRow = 0;
    int lastRow = -1;
    int firstColumn = 0;
    int lastColumn = -1;

    bool isEmpty() const { return cells.isEmpty(); }
    void add(int row, int column, const QString& before, const QString& after);
};

// The cells that differ between two grids of one size.
CellChanges cellChangesBetween(const TextGrid& before, const TextGrid& after);

// Writes the changes' texts after (redo) or before (undo) into the grid.
void applyCellChanges(TextGrid& grid, const CellChanges& changes, bool undo);
