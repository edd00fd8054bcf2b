/*
 * Keeps a grid's text cells in one row-major list of rows × columns strings, with every read and
 * write range-checked through contains(). Check-box columns are a separate set of column numbers,
 * and resize and clearCells leave that set as it is.
 */
#include "topics/text_grid.h"

#include <algorithm>

// Negative sizes become 0, so the list size is never negative.
TextGrid::TextGrid(int rowCount, int columnCount)
    : rows_(std::max(rowCount, 0)), columns_(std::max(columnCount, 0)),
      cells_(qsizetype(rows_) * columns_) {}

void TextGrid::resize(int rowCount, int columnCount) {
    // The new grid is built apart because indexOf depends on columns_. Growing 2×3 to 2×4 moves
    // cell (1,0) from index 3 to index 4.
    TextGrid resized(rowCount, columnCount);
    const int keptRows = std::min(rows_, resized.rows_);
    const int keptColumns = std::min(columns_, resized.columns_);
    for (int r = 0; r < keptRows; ++r)
        for (int c = 0; c < keptColumns; ++c)
            resized.cells_[resized.indexOf(r, c)] = cells_.at(indexOf(r, c));
    rows_ = resized.rows_;
    columns_ = resized.columns_;
    cells_ = std::move(resized.cells_);
}

const QString& TextGrid::cell(int row, int column) const {
    // Out-of-range reads need a reference that outlives the call, so they return this static empty
    // string.
    static const QString empty;
    return contains(row, column) ? cells_.at(indexOf(row, column)) : empty;
}

void TextGrid::setCell(int row, int column, const QString& text) {
    if (contains(row, column)) cells_[indexOf(row, column)] = text;
}

void TextGrid::clearCells() {
    std::fill(cells_.begin(), cells_.end(), QString());
}

void TextGrid::setCheckBoxColumn(int column, bool isCheckBox) {
    if (isCheckBox)
        checkBoxColumns_.insert(column);
    else
        checkBoxColumns_.remove(column);
}
