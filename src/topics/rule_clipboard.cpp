/*
 * Copies and pastes topic rules as tab-separated clipboard text. rowsClipboardText writes a header
 * of the file's attribute names before each row's fields, while cellsClipboardText writes bare
 * cells. pasteClipboardText parses with readClipboardText. A first record that names columns goes
 * to pasteRules, which maps the header to grid columns and runs the full rule checks; any other
 * text goes to pasteCells. Both paths change a copy of the grid and assign it back only after
 * every check passes, so an AppError leaves the grid as it was.
 */
#include "topics/rule_clipboard.h"

#include "common/app_error.h"
#include "common/text_index.h"
#include "texts/text_table.h"
#include "topics/csv_table.h"
#include "topics/topic_grid_rules.h"

#include <QHash>

namespace {

bool needsQuotes(const QString& field) {
    // Only the tab, the quote and line breaks split fields or records in readClipboardText, so
    // commas and semicolons stay bare, unlike in the CSV export.
    for (const QChar c : field)
        if (c == u'\t' || c == u'"' || c == u'\n' || c == u'\r') return true;
    return false;
}

QString clipboardField(const QString& text) {
    // As the CSV export: a value a spreadsheet would take for a formula keeps an apostrophe.
    const QString field = toSpreadsheetCell(text);
    if (!needsQuotes(field)) return field;
    QString quoted = field;
    quoted.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    // Quotes are doubled inside the quoted field, so say "hi" becomes "say ""hi""".
    return u'"' + quoted + u'"';
}

QString joinedRecords(const QList<QStringList>& records) {
    QString text;
    for (const QStringList& record : records) {
        for (qsizetype f = 0; f < record.size(); ++f) {
            if (f > 0) text += u'\t';
            text += clipboardField(record.at(f));
        }
        // Every record, the last included, ends with a line feed, which readClipboardText takes as
        // an end of record and nothing more.
        text += u'\n';
    }
    return text;
}

// The file's attribute names and the editor's columns of a list, in file order.
struct ListFields {
    QStringList names;
    QList<int> columns;
};

template <class Rule> ListFields fieldsOf(const QList<RuleField<Rule>>& fields) {
    ListFields result;
    for (const RuleField<Rule>& field : fields) {
        result.names.append(QString::fromLatin1(field.attribute));
        result.columns.append(field.column);
    }
    return result;
}

const ListFields& listFields(TopicList list) {
    // Function-local statics: each list's fields are built once, on first use.
    static const ListFields publish = fieldsOf(publishRuleFields());
    static const ListFields subscribe = fieldsOf(subscribeRuleFields());
    return list == TopicList::Publish ? publish : subscribe;
}

QString columnTitle(TopicList list, int column, const TextTable& texts) {
    for (const TopicColumn& c : topicColumns(list))
        if (c.column == column) return texts.text(c.headerText).trimmed();
    // A column without header text is named by its number.
    return QString::number(column);
}

// The first record names columns: it begins with "Topic" (the CSV export's first name), or
// every name in it is a column name of a rule list and one of them is "Topic".
bool namesColumns(const QStringList& record) {
    // The first field alone is enough when it reads "Topic". Otherwise every non-blank name must
    // belong to one of the two lists, and "Topic" must be among them.
    if (record.value(0).trimmed() == QLatin1String("Topic")) return true;
    bool topic = false;
    for (const QString& name : record) {
        const QString trimmed = name.trimmed();
        if (trimmed.isEmpty()) continue;
        if (trimmed == QLatin1String("Topic")) topic = true;
        if (!listFields(TopicList::Publish).names.contains(trimmed) &&
            !listFields(TopicList::Subscribe).names.contains(trimmed))
            return false;
    }
    return topic;
}

class Paste {
public:
    // rowCount is the grid's row count before the paste, so the last data row is rowCount - 1.
    Paste(TopicList list, const TextTable& texts, int rowCount)
        : list_(list), texts_(texts), rowCount_(rowCount) {}

    // A value as the column takes it, or a refusal naming the cell.
    QString checkedValue(int row, int column, const QString& value) const {
        if (value.size() > MaxTopicFieldChars)
            throw AppError(TextPasteFieldTooLong,
                           {QString::number(row), columnTitle(list_, column, texts_),
                            QString::number(MaxTopicFieldChars)});
        // An empty value clears the cell without a pick-list check.
        if (value.isEmpty()) return value;
        const QStringList items = pickListOf(list_, column);
        if (items.isEmpty()) return value;
        // In a column with a pick list, the item pickListValue finds replaces the pasted text; a
        // value it does not find is refused.
        if (const auto item = pickListValue(value, items)) return *item;
        throw AppError(TextPasteNotInPickList,
                       {QString::number(row), columnTitle(list_, column, texts_), value,
                        quotedPickList(items)});
    }

    void checkRow(int row) const {
        // The r-th pasted row may land past the last data row; this refuses it instead of growing
        // the grid.
        if (row >= rowCount_)
            throw AppError(TextPastePastLastRow,
                           {QString::number(row), QString::number(rowCount_ - 1)});
    }

private:
    TopicList list_;
    const TextTable& texts_;
    int rowCount_;
};

// The grid row the r-th pasted row lands on: the r-th of the rows given (those a filter shows),
// else the r-th row from the current one; past them, a row number past the grid.
int landingRow(const PasteTarget& target, int r, int rowCount) {
    // With target.row 3, the third pasted row (r = 2) lands on row 5. With shown rows [2, 7] it
    // lands on rowCount + 2, which checkRow refuses.
    if (target.rows.isEmpty()) return target.row + r;
    return r < target.rows.size() ? target.rows.at(r) : rowCount + r;
}

// The pasted rules must pass the checks the editor's OK makes, each where it lands.
void checkPastedRules(const TextGrid& grid, TopicList list, const QList<int>& landed,
                      const TopicByteCounts& bytes, const TextTable& texts) {
    // Only the landed rows are copied into an empty grid, at their own row numbers. The rule
    // checks then see just the pasted rules, and a failure can name the row it landed on.
    TextGrid pasted = emptyTopicGrid(list);
    for (int row : landed)
        for (int column = 1; column < grid.columnCount(); ++column)
            pasted.setCell(row, column, grid.cell(row, column));
    TopicTable table;
    TopicRowNumbers rows;
    if (list == TopicList::Publish) {
        table.publish = publishRulesOf(pasted);
        rows.publish = filledTopicRows(pasted);
    } else {
        table.subscribe = subscribeRulesOf(pasted);
        rows.subscribe = filledTopicRows(pasted);
    }
    if (const auto failure = firstTopicFailure(table, bytes, texts, rows))
        throw AppError(TextPasteRuleRefused,
                       {QString::number(failure->row), columnTitle(list, failure->column, texts),
                        failure->message});
}

PasteResult pasteRules(TextGrid& grid, TopicList list, const QList<QStringList>& records,
                       const PasteTarget& target, const TopicByteCounts& bytes,
                       const TextTable& texts) {
    const ListFields& fields = listFields(list);
    // The caller ensures a header record followed by at least one data record.
    const QStringList& header = records.first();
    QList<int> columnOf; // the grid column of each field of the records; 0: none
    for (const QString& name : header) {
        const QString trimmed = name.trimmed();
        if (trimmed.isEmpty()) {
            columnOf.append(0);
            continue;
        }
        const qsizetype at = fields.names.indexOf(trimmed);
        // A header name that no field of this list has refuses the whole paste and lists the names
        // that are known.
        if (at < 0)
            throw AppError(TextPasteUnknownColumn,
                           {trimmed, fields.names.join(QStringLiteral(", "))});
        columnOf.append(fields.columns.at(at));
    }
    const Paste paste(list, texts, grid.rowCount());
    TextGrid result = grid;
    const int rowCount = int(records.size() - 1);
    QList<int> landed;
    for (int r = 0; r < rowCount; ++r) {
        const int row = landingRow(target, r, grid.rowCount());
        paste.checkRow(row);
        landed.append(row);
        // Every rule field of the landing row is cleared first, so fields the header leaves out
        // end empty instead of keeping old values.
        for (int column : fields.columns)
            result.setCell(row, column, QString());
        const QStringList& record = records.at(r + 1);
        // Fields past the header's length, and those under a blank header name, are skipped.
        for (qsizetype f = 0; f < record.size() && f < columnOf.size(); ++f)
            if (columnOf.at(f) > 0)
                result.setCell(row, columnOf.at(f),
                               paste.checkedValue(row, columnOf.at(f), record.at(f)));
    }
    // The rule checks run on the result before it replaces the grid.
    checkPastedRules(result, list, landed, bytes, texts);
    grid = std::move(result);
    return {true, target.row, rowCount, landed};
}

PasteResult pasteCells(TextGrid& grid, TopicList list, const QList<QStringList>& records,
                       const PasteTarget& target, const TextTable& texts) {
    const Paste paste(list, texts, grid.rowCount());
    TextGrid result = grid;
    // One value into a larger selection: every selected cell takes it.
    if (records.size() == 1 && records.first().size() == 1 && target.selectedCells.size() > 1) {
        int first = grid.rowCount();
        int last = 0;
        for (const auto& [row, column] : target.selectedCells) {
            result.setCell(row, column, paste.checkedValue(row, column, records.first().first()));
            first = qMin(first, row);
            last = qMax(last, row);
        }
        grid = std::move(result);
        return {false, first, last - first + 1, {}};
    }
    // Pasting starts at the current column's place among the shown columns, or at the first shown
    // column when the current one is hidden. With shown columns [1, 3, 5] and current column 3, a
    // three-field record fills 3 and 5 and drops its third field.
    const qsizetype startColumn = qMax<qsizetype>(0, target.shownColumns.indexOf(target.column));
    QList<int> landed;
    for (int r = 0; r < records.size(); ++r) {
        const int row = landingRow(target, r, grid.rowCount());
        paste.checkRow(row);
        landed.append(row);
        const QStringList& record = records.at(r);
        for (qsizetype f = 0; f < record.size(); ++f) {
            const qsizetype shown = startColumn + f;
            if (shown >= target.shownColumns.size()) break; // past the last column: left out
            const int column = target.shownColumns.at(shown);
            result.setCell(row, column, paste.checkedValue(row, column, record.at(f)));
        }
    }
    grid = std::move(result);
    return {false, target.row, int(records.size()), landed};
}

} // namespace

QString rowsClipboardText(const TextGrid& grid, TopicList list, const QList<int>& rows) {
    const ListFields& fields = listFields(list);
    // The first record is the header of attribute names, which lets namesColumns send the text
    // back through pasteRules.
    QList<QStringList> records{fields.names};
    for (int row : rows) {
        QStringList record;
        for (int column : fields.columns)
            record.append(grid.cell(row, column));
        records.append(record);
    }
    return joinedRecords(records);
}

QString cellsClipboardText(const TextGrid& grid, const QList<int>& rows,
                           const QList<int>& columns) {
    QList<QStringList> records;
    for (int row : rows) {
        QStringList record;
        for (int column : columns)
            record.append(grid.cell(row, column));
        records.append(record);
    }
    return joinedRecords(records);
}

// Parses tab-separated fields and records ended by CR LF, CR or LF. A quote opens a quoted field
// only at a field's start; elsewhere it is plain text. Quoted text may hold tabs and line breaks,
// and doubled quotes become one. For example a, tab, "b""c", LF gives the record ["a", "b\"c"]. An
// empty line gives a record of one empty field.
QList<QStringList> readClipboardText(const QString& text) {
    QList<QStringList> records;
    QStringList record;
    QString field;
    bool quoted = false;
    bool fieldStarted = false;
    const qsizetype size = text.size();
    const auto endRecord = [&] {
        record.append(fromSpreadsheetCell(field));
        records.append(record);
        record.clear();
        field.clear();
        fieldStarted = false;
    };
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c == u'"') {
                if (i + 1 < size && text.at(i + 1) == u'"') {
                    field += u'"';
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                field += c;
            }
            continue;
        }
        // After a closing quote, fieldStarted stays true, so any further characters are appended
        // to the same field.
        if (c == u'"' && !fieldStarted) {
            quoted = true;
            fieldStarted = true;
        } else if (c == u'\t') {
            record.append(fromSpreadsheetCell(field));
            field.clear();
            fieldStarted = false;
        } else if (c == u'\r' || c == u'\n') {
            if (c == u'\r' && i + 1 < size && text.at(i + 1) == u'\n') ++i;
            endRecord();
        } else {
            field += c;
            fieldStarted = true;
        }
    }
    // A last record without a line break is still kept. Text ending in a line break adds no empty
    // record after it.
    if (fieldStarted || !record.isEmpty() || !field.isEmpty()) endRecord();
    return records;
}

PasteResult pasteClipboardText(TextGrid& grid, TopicList list, const QString& text,
                               const PasteTarget& target, const TopicByteCounts& bytes,
                               const TextTable& texts) {
    const QList<QStringList> records = readClipboardText(text);
    // Text that parses to no record at all is refused.
    if (records.isEmpty()) throw AppError(TextPasteNothing);
    if (namesColumns(records.first())) {
        // A header with no rows under it is refused as nothing to paste.
        if (records.size() == 1) throw AppError(TextPasteNothing);
        return pasteRules(grid, list, records, target, bytes, texts);
    }
    return pasteCells(grid, list, records, target, texts);
}
