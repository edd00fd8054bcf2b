#pragma once

#include "topics/text_grid.h"

#include <QStringList>

// The table commands Delete Row, Insert Row, Copy Row and Paste Row shared by the editors.
// They touch only data cells (rows 1.., columns 1..), hidden columns included, and never
// change the row count. A row outside the data rows is ignored.

// Moves the rows below `row` up by one and empties the last row.
void deleteTableRow(int row, TextGrid& grid);

// Moves `row` and the rows below it down by one (the last row's content is lost) and empties `row`;
// with markFirst, column 1 of `row` receives "Y".
void insertTableRow(int row, TextGrid& grid, bool markFirst);

// Replaces the clipboard with the data cells of `row`, column 1 first.
void copyTableRow(const TextGrid& grid, int row, QStringList& clipboard);

// The three messages of a paste (topics/paste_messages.h fetches them from the text table).
struct PasteMessages {
    QString rowUsed; // 1100, the Yes/No question before overwriting
    QString badCopy; // 1101, clipboard of another column count
    QString noCopy;  // 1102, nothing copied in this table
};
// What pasting the clipboard into `row` would do. allowed is the caller's word that the
// clipboard was filled from this same table.
enum class PasteCheck {
    NotADataRow,   // nothing happens
    NothingCopied, // refused: nothing was copied in this table (text 1102)
    OtherTable,    // refused: the clipboard has another column count (text 1101)
    OverwritesRow, // the row is used: ask first (text 1100)
    Fits,
};
PasteCheck checkTablePaste(const TextGrid& grid, int row, bool allowed,
                           const QStringList& clipboard);
// Writes the clipboard into `row` (after checkTablePaste gave OverwritesRow or Fits).
void writeTableRow(TextGrid& grid, int row, const QStringList& clipboard);

// A row counts as used when a data cell outside the check-box columns holds more than blanks.
bool isTableRowUsed(const TextGrid& grid, int row);
