#pragma once

#include <QSet>

// The two table conveniences switched on in the options dialog, as decisions the table
// widget then carries out: Enter moves to the next cell (enable_jump_field_tables), and a
// double click on a column title fits that column (Double_Click_Auto_Size).

// Enter: the character code 13, or Qt's Key_Return / Key_Enter.
bool isEnterKey(int key);

struct JumpResult {
    bool consumed = false; // the table must not act on the key any further
    int row = 0;           // the new current cell (unchanged when nothing moves)
    int column = 0;
};

// With the flag on, Enter in a data cell moves one visible column to the right, or from
// the last visible column to the first data column of the next row (row 1 after the last
// row); Enter is consumed even where it moves nothing. Otherwise the key passes on.
// Columns in hiddenColumns are stepped over, so the cursor never lands out of sight.
JumpResult jumpOnEnter(bool flag, int key, int currentRow, int currentColumn, int rowCount,
                       int lastVisibleColumn, const QSet<int>& hiddenColumns = {});

// Whether a double click on this row should fit the clicked column: only the title row.
inline bool shouldAutoSize(bool flag, int row) {
    return flag && row == 0;
}
