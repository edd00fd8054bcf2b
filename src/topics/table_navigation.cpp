/*
 * Decides where Enter moves the current cell in an editor table: right to the next column not in
 * the hidden set, or, past the last visible column, to the first data column of the next row.
 */
#include "topics/table_navigation.h"

#include <Qt>

bool isEnterKey(int key) {
    return key == 13 || key == Qt::Key_Return || key == Qt::Key_Enter;
}

JumpResult jumpOnEnter(bool flag, int key, int currentRow, int currentColumn, int rowCount,
                       int lastVisibleColumn, const QSet<int>& hiddenColumns) {
    JumpResult result{false, currentRow, currentColumn};
    if (!flag || !isEnterKey(key)) return result;
    result.consumed = true;
    // Row 0 and column 0 are the title row and the fixed left column, so Enter there is consumed
    // but moves nothing.
    if (currentRow <= 0 || currentColumn <= 0) return result;

    for (int c = currentColumn + 1; c <= lastVisibleColumn; ++c) {
        if (!hiddenColumns.contains(c)) {
            result.column = c;
            return result;
        }
    }
    int first = 1;
    while (first < lastVisibleColumn && hiddenColumns.contains(first))
        ++first;
    result.column = first;
    // After the last row the cursor wraps to row 1: with rowCount 5, Enter on the last column of
    // row 4 goes to row 1.
    result.row = currentRow >= rowCount - 1 ? 1 : currentRow + 1;
    return result;
}
