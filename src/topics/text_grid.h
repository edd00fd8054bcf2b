#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

// A table of text cells as the editors keep it: row 0 is the title row, column 0 the
// fixed left column. Hidden columns are ordinary columns here (the view decides what
// is shown), so every column from 1 to columnCount() - 1 holds data.
// A plain value type: the cells live in one flat list, row by row.
class TextGrid {
public:
    TextGrid() = default;
    TextGrid(int rowCount, int columnCount);

    int rowCount() const { return rows_; }
    int columnCount() const { return columns_; }
    bool contains(int row, int column) const {
        return row >= 0 && row < rows_ && column >= 0 && column < columns_;
    }

    // Changes the size; cells inside both sizes keep their text, new cells are empty.
    void resize(int rowCount, int columnCount);

    // A cell outside the grid reads as "" and ignores writes.
    const QString& cell(int row, int column) const;
    void setCell(int row, int column, const QString& text);

    // Empties every cell, the title row and column 0 included; keeps the size.
    void clearCells();

    // A check-box column's cells hold "Y", "N" or "" (never touched, shown cleared).
    void setCheckBoxColumn(int column, bool isCheckBox = true);
    bool isCheckBoxColumn(int column) const { return checkBoxColumns_.contains(column); }
    const QSet<int>& checkBoxColumns() const { return checkBoxColumns_; }

    bool operator==(const TextGrid&) const = default;

private:
    qsizetype indexOf(int row, int column) const { return qsizetype(row) * columns_ + column; }

    int rows_ = 0;
    int columns_ = 0;
    QStringList cells_;
    QSet<int> checkBoxColumns_;
};
