#pragma once

#include "topics/text_grid.h"
#include "topics/topic_checks.h"
#include "topics/topic_columns.h"

#include <QList>
#include <QString>

class TextTable;

// Rules and cells on the system clipboard as spreadsheets exchange them: tab-separated text,
// one line per row, a field holding a tab, a line break or a double quote written in double
// quotes (quotes doubled). Whole rules carry the CSV export's column names on their first
// line, so that they go to and from a spreadsheet, another configuration or a later session.

// Whole rows of the grid: the column names, then each row's fields in file order, carried
// fields included.
QString rowsClipboardText(const TextGrid& grid, TopicList list, const QList<int>& rows);
// A block of cells, row by row, the given columns in order; no names.
QString cellsClipboardText(const TextGrid& grid, const QList<int>& rows, const QList<int>& columns);

// Tab-separated text as records of fields. The line break after the last record ends it
// and makes no record of its own.
QList<QStringList> readClipboardText(const QString& text);

// Where a paste lands: the current cell, the columns the table shows in their order, the
// selected cells (row, column), which a single value fills, and the rows the pasted rows fill
// in order: in a filtered table the rows shown from the current one down, so that a paste
// never writes over a rule the filter hides (empty: the rows from the current one down).
struct PasteTarget {
    int row = 1;
    int column = 1;
    QList<int> shownColumns;
    QList<QPair<int, int>> selectedCells;
    QList<int> rows;
};

// What a paste wrote: whole rules or cells, and the rows it spans.
struct PasteResult {
    bool wholeRules = false;
    int firstRow = 0;
    int rowCount = 0;
    QList<int> rows; // the rows written, in order
};

// Writes clipboard text into the grid. Text whose first line is column names of the list
// (as the CSV export writes them, "Topic" first or among them) is whole rules, written into the
// rows from target.row on, each field in its column, a column the text leaves out emptied; other
// text is a block of cells from the current cell over the shown columns, and a single value fills
// the selected cells. A value of a drop-down or check-box column must be one the editor offers
// (taken in its spelling), no field may be longer than MaxTopicFieldChars, and whole rules must
// pass the rule checks. Throws AppError naming the row and column of the first refusal; the grid
// then stays as it was.
PasteResult pasteClipboardText(TextGrid& grid, TopicList list, const QString& text,
                               const PasteTarget& target, const TopicByteCounts& bytes,
                               const TextTable& texts);
