/*
 * Runs the topic editor's many-row commands on a TextGrid whose data cells start at row 1 and
 * column 1. rowCells and setRowCells carry one row's data cells as a list, and moveTableRows and
 * sortTopicRows use them to rebuild rows in place. The column functions name the fields that get
 * special handling. fillSeries counts on trailing numbers with nextInSeries and chains Position
 * through each row's Dimension. matchingTopicRows filters the filled rows by text, or by byte
 * through usesByte.
 */
#include "topics/grid_commands.h"

#include "topics/rule_values.h"
#include "topics/template_bit_fields.h"
#include "topics/topic_grid_rules.h"

#include <QRegularExpression>

#include <algorithm>

namespace {

// The data cells of one row, column 1 at index 0; setRowCells reads them back with the same
// offset, so the list needs at least columnCount() - 1 entries.
QStringList rowCells(const TextGrid& grid, int row) {
    QStringList cells;
    cells.reserve(grid.columnCount() - 1);
    for (int column = 1; column < grid.columnCount(); ++column)
        cells.append(grid.cell(row, column));
    return cells;
}

void setRowCells(TextGrid& grid, int row, const QStringList& cells) {
    for (int column = 1; column < grid.columnCount(); ++column)
        grid.setCell(row, column, cells.at(column - 1));
}

// "line/t9" → "line/t10", "a007" → "a008"; a text without a trailing number stays.
QString nextInSeries(const QString& text, qint64 step) {
    static const QRegularExpression trailingNumber(QStringLiteral("(\\d+)$"));
    const QRegularExpressionMatch match = trailingNumber.match(text);
    // The digit run is capped at 15, which leaves a qint64 room for the step. For example "a007"
    // with step 1 reads 7 and writes 8, padded to three places as "008". "t9" gives "t10", because
    // rightJustified pads and never cuts.
    if (!match.hasMatch() || match.capturedLength(1) > 15) return text;
    const QString digits = match.captured(1);
    const QString next =
        QString::number(digits.toLongLong() + step).rightJustified(digits.size(), QLatin1Char('0'));
    return text.left(match.capturedStart(1)) + next;
}

// A Subscribe rule whose template cell yields a bit-field byte range is judged by that range.
// Every other rule is judged by Position and Dimension, where position 4 and dimension 2 cover
// bytes 4 and 5.
bool usesByte(const TextGrid& grid, TopicList list, int row, qint64 byte) {
    if (list == TopicList::Subscribe) {
        if (const auto fields = bitFieldBytes(grid.cell(row, templateColumn(list))))
            return byte >= fields->first && byte < fields->first + fields->count;
    }
    const auto position = readRuleNumber(grid.cell(row, positionColumnOf(list)));
    const auto count = readRuleNumber(grid.cell(row, dimensionColumnOf(list)));
    return position && count && byte >= *position && byte < qint64(*position) + *count;
}

} // namespace

int topicColumnOf(TopicList) {
    return 1;
}
int mnemonicColumnOf(TopicList list) {
    // Publish keeps its mnemonic in column 18, Subscribe in column 15.
    return list == TopicList::Publish ? 18 : 15;
}
int positionColumnOf(TopicList) {
    return 6;
}
int dimensionColumnOf(TopicList) {
    return 5;
}

bool moveTableRows(TextGrid& grid, int firstRow, int count, int toRow) {
    const int last = grid.rowCount() - 1;
    // Both the source block and the target block must lie inside data rows 1..last.
    if (count < 1 || firstRow < 1 || firstRow + count - 1 > last || toRow < 1 ||
        toRow + count - 1 > last || toRow == firstRow)
        return false;
    // The block is saved first, because the shift below overwrites its rows.
    QList<QStringList> block;
    for (int r = 0; r < count; ++r)
        block.append(rowCells(grid, firstRow + r));
    if (toRow < firstRow) {
        // Moving up: the rows toRow..firstRow-1 go down by count, walked bottom up so that each
        // row is read before it is overwritten.
        for (int row = firstRow - 1; row >= toRow; --row)
            setRowCells(grid, row + count, rowCells(grid, row));
    } else {
        // Moving down: the rows below the block, up to toRow+count-1, go up by count, walked top
        // down. For example firstRow 2, count 2 and toRow 5 move rows 4..6 to 2..4, then write the
        // block into 5 and 6.
        for (int row = firstRow + count; row < toRow + count; ++row)
            setRowCells(grid, row - count, rowCells(grid, row));
    }
    for (int r = 0; r < count; ++r)
        setRowCells(grid, toRow + r, block.at(r));
    return true;
}

bool sortTopicRows(TextGrid& grid, int column, bool descending) {
    const QList<int> filled = filledTopicRows(grid);
    QList<int> order = filled;
    const auto key = [&](int row) { return grid.cell(row, column).trimmed(); };
    // A descending sort swaps the operands instead of negating the result, so the stable sort
    // still keeps equal keys in their old order. Swapping also reverses the numbers-before-words
    // rule. Ascending, "10", "9", "x" become 9, 10, x.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const QString left = key(descending ? b : a);
        const QString right = key(descending ? a : b);
        bool leftNumber = false;
        bool rightNumber = false;
        const double l = left.toDouble(&leftNumber);
        const double r = right.toDouble(&rightNumber);
        if (leftNumber && rightNumber) return l < r;
        if (leftNumber != rightNumber) return leftNumber; // numbers before words
        return QString::localeAwareCompare(left, right) < 0;
    });
    // wanted.at(i) is the row whose cells belong in row i + 1: the sorted filled rows, then the
    // other rows in their present order.
    QList<int> wanted = order;
    for (int row = 1; row < grid.rowCount(); ++row)
        if (!filled.contains(row)) wanted.append(row);
    bool changed = false;
    for (int i = 0; i < wanted.size(); ++i)
        changed = changed || wanted.at(i) != i + 1;
    if (!changed) return false;
    // Every row is read before any is written, because the writes land on rows still to be read.
    QList<QStringList> rows;
    rows.reserve(wanted.size());
    for (int row : wanted)
        rows.append(rowCells(grid, row));
    for (int i = 0; i < rows.size(); ++i)
        setRowCells(grid, i + 1, rows.at(i));
    return true;
}

void fillDown(TextGrid& grid, const QList<int>& rows, const QList<int>& columns) {
    // With fewer than two rows there is no source and target pair, so nothing is filled.
    if (rows.size() < 2) return;
    // The source is the first row in the list, which is not necessarily the lowest row number.
    const int first = rows.first();
    for (int column : columns)
        for (qsizetype i = 1; i < rows.size(); ++i)
            grid.setCell(rows.at(i), column, grid.cell(first, column));
}

void fillSeries(TextGrid& grid, TopicList list, const QList<int>& rows, const QList<int>& columns) {
    if (rows.size() < 2) return;
    const int first = rows.first();
    const int position = positionColumnOf(list);
    for (int column : columns) {
        if (column == position) continue; // after the byte counts are filled
        const bool counts = column == topicColumnOf(list) || column == mnemonicColumnOf(list);
        const QString start = grid.cell(first, column);
        // The i-th row after the first gets the start value plus i in counting columns; other
        // columns get an exact copy.
        for (qsizetype i = 1; i < rows.size(); ++i)
            grid.setCell(rows.at(i), column, counts ? nextInSeries(start, i) : start);
    }
    if (!columns.contains(position)) return;
    // Each Position is the previous row's Position plus that row's Dimension. First position 0
    // with dimensions 2 and 4 gives 2 and then 6. The chain stops at the first unreadable number.
    auto next = readRuleNumber(grid.cell(first, position));
    for (qsizetype i = 1; i < rows.size() && next; ++i) {
        const auto size = readRuleNumber(grid.cell(rows.at(i - 1), dimensionColumnOf(list)));
        if (!size) break;
        next = *next + *size;
        grid.setCell(rows.at(i), position, QString::number(*next));
    }
}

QList<int> matchingTopicRows(const TextGrid& grid, TopicList list, const QString& filter) {
    const QString wanted = filter.trimmed();
    QList<int> rows;
    // An empty filter shows every data row, blank rows included.
    if (wanted.isEmpty()) {
        for (int row = 1; row < grid.rowCount(); ++row)
            rows.append(row);
        return rows;
    }
    static const QRegularExpression byteFilter(QStringLiteral("^byte\\s+(\\d+)$"),
                                               QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch byte = byteFilter.match(wanted);
    // Without a "byte N" match, the text is looked for in the topic, mnemonic and template
    // columns, ignoring letter case.
    const int columns[] = {topicColumnOf(list), mnemonicColumnOf(list), templateColumn(list)};
    for (int row : filledTopicRows(grid)) {
        bool matches = false;
        if (byte.hasMatch()) {
            matches = usesByte(grid, list, row, byte.captured(1).toLongLong());
        } else {
            for (int column : columns)
                matches = matches || grid.cell(row, column).contains(wanted, Qt::CaseInsensitive);
        }
        if (matches) rows.append(row);
    }
    return rows;
}
