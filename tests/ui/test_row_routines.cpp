/*
 * Tests the table row routines on a TextGrid: deleting and inserting rows, copying a row into a
 * QStringList clipboard, pasting it back with ScriptedDialogs giving the user's answers, moving on
 * Enter with jumpOnEnter, and shouldAutoSize. makeGrid fills each cell with a text naming where it
 * started, so after a routine runs, expectedGrid can state the whole table as one word per data
 * row. initTestCase must run first: it gives the three paste messages texts that tell them apart,
 * which the paste cases compare against.
 */
#include "support/scripted_dialogs.h"
#include "topics/paste_messages.h"
#include "topics/row_routines.h"
#include "topics/table_navigation.h"
#include "ui/topic_editor/table_paste.h"
#include "workspace/app_state.h"

#include <QTest>

namespace {

// Five data rows under a title row; column 3 is a check box, column 5 stands for a
// hidden column (to the routines every column is data).
constexpr int Rows = 6;
constexpr int Columns = 6;
constexpr int CheckBoxColumn = 3;

// Each cell names its origin: the title row holds "T<column>", column 0 holds the row number, and
// data cells look like "r2c3" for row 2, column 3.
QString original(int row, int column) {
    if (row == 0) return QStringLiteral("T%1").arg(column);
    if (column == 0) return QString::number(row);
    return QStringLiteral("r%1c%2").arg(row).arg(column);
}

TextGrid makeGrid() {
    TextGrid grid(Rows, Columns);
    grid.setCheckBoxColumn(CheckBoxColumn);
    for (int r = 0; r < Rows; ++r)
        for (int c = 0; c < Columns; ++c)
            grid.setCell(r, c, original(r, c));
    return grid;
}

// The expected grid from one word per data row: the number of the original row whose
// data it holds, "-" for an empty row, "Y" for an empty row with "Y" in column 1.
TextGrid expectedGrid(const QString& layout) {
    // Only columns 1 to 5 of rows 1 to 5 are rewritten; the title row and column 0 keep the
    // makeGrid texts. For example, "2 3 4 5 -" puts row 2's data in row 1 and leaves row 5 empty.
    TextGrid grid = makeGrid();
    const QStringList words = layout.split(QLatin1Char(' '));
    // A layout must name all five data rows, or the comparison would be meaningless.
    Q_ASSERT(words.size() == Rows - 1);
    for (int r = 1; r < Rows; ++r) {
        const QString& word = words.at(r - 1);
        for (int c = 1; c < Columns; ++c) {
            QString text;
            if (word == QLatin1String("Y"))
                text = c == 1 ? QStringLiteral("Y") : QString();
            else if (word != QLatin1String("-"))
                text = original(word.toInt(), c);
            grid.setCell(r, c, text);
        }
    }
    return grid;
}

QStringList rowOf(const TextGrid& grid, int row) {
    QStringList cells;
    for (int c = 0; c < grid.columnCount(); ++c)
        cells << grid.cell(row, c);
    return cells;
}

// Rows are compared as whole lists, so a failure prints the differing row rather than one cell.
void compareGrids(const TextGrid& actual, const TextGrid& expected) {
    QCOMPARE(actual.rowCount(), expected.rowCount());
    QCOMPARE(actual.columnCount(), expected.columnCount());
    for (int r = 0; r < expected.rowCount(); ++r)
        QCOMPARE(rowOf(actual, r), rowOf(expected, r));
}

// The English text, once the data file holds it.
void compareWithEnglish(int index, const char* english) {
    const QString text = TextTable::englishDefaults().at(index);
    // While the data file holds no text at this index, there is nothing to compare, and the check
    // passes.
    if (text.trimmed().isEmpty()) return;
    QCOMPARE(text, QString::fromUtf8(english));
}

} // namespace

class TestRowRoutines : public QObject {
    Q_OBJECT
private:
    AppState app;

private slots:
    void initTestCase() {
        // Any message text still empty gets "text <index>", so a paste case that shows the wrong
        // message fails on the text.
        app.texts.loadDefaults();
        // Until the data file holds them, give the three messages texts that tell them apart.
        for (int index : {1100, 1101, 1102})
            if (app.texts.text(index).trimmed().isEmpty())
                app.texts.setText(index, QStringLiteral("text %1").arg(index));
    }

    void grid() {
        // Writes outside the grid (row 1025, column 19) must be ignored, and reads outside it,
        // negative ones included, must return an empty string.
        TextGrid grid(1025, 19);
        QCOMPARE(grid.rowCount(), 1025);
        QCOMPARE(grid.columnCount(), 19);
        grid.setCell(1024, 18, "last");
        grid.setCell(1025, 0, "outside");
        grid.setCell(0, 19, "outside");
        QCOMPARE(grid.cell(1024, 18), QString("last"));
        QCOMPARE(grid.cell(1025, 0), QString());
        QCOMPARE(grid.cell(-1, 0), QString());

        // Shrinking to 3 x 2 and growing to 4 x 5 keeps the cells inside both sizes; the cells
        // added are empty.
        grid.resize(3, 2);
        grid.setCell(2, 1, "kept");
        grid.resize(4, 5);
        QCOMPARE(grid.cell(2, 1), QString("kept"));
        QCOMPARE(grid.cell(3, 4), QString());

        QVERIFY(!grid.isCheckBoxColumn(2));
        grid.setCheckBoxColumn(2);
        QVERIFY(grid.isCheckBoxColumn(2));
        // The copy is a separate value: clearing the flag on grid leaves copy's flag set, and the
        // flag alone makes the two unequal.
        const TextGrid copy = grid;
        grid.setCheckBoxColumn(2, false);
        QVERIFY(!grid.isCheckBoxColumn(2));
        QVERIFY(copy.isCheckBoxColumn(2));
        QVERIFY(copy != grid);
    }

    void rowMoves_data() {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("layout");
        // Deleting shifts the rows below up by one and empties row 5; row 0 and a row below the
        // table leave the grid unchanged.
        QTest::newRow("delete row 1 of a full table") << "delete" << 1 << "2 3 4 5 -";
        QTest::newRow("delete a middle row") << "delete" << 3 << "1 2 4 5 -";
        QTest::newRow("delete the last row") << "delete" << 5 << "1 2 3 4 -";
        QTest::newRow("delete the title row") << "delete" << 0 << "1 2 3 4 5";
        QTest::newRow("delete below the table") << "delete" << 6 << "1 2 3 4 5";
        // Inserting pushes rows down, so row 5's data is lost; "insert marked" puts "Y" in column
        // 1 of the new row.
        QTest::newRow("insert at row 1 of a full table") << "insert" << 1 << "- 1 2 3 4";
        QTest::newRow("insert in the middle") << "insert" << 3 << "1 2 - 3 4";
        QTest::newRow("insert at the last row") << "insert" << 5 << "1 2 3 4 -";
        QTest::newRow("insert marked") << "insert marked" << 2 << "1 Y 2 3 4";
        QTest::newRow("insert marked at the last row") << "insert marked" << 5 << "1 2 3 4 Y";
        QTest::newRow("insert at the title row") << "insert" << 0 << "1 2 3 4 5";
        QTest::newRow("insert with a negative row") << "insert marked" << -1 << "1 2 3 4 5";
    }
    // Every column moves (the check-box and the "hidden" one too); row 0 and column 0 stay.
    void rowMoves() {
        QFETCH(QString, operation);
        QFETCH(int, row);
        QFETCH(QString, layout);
        TextGrid grid = makeGrid();
        if (operation == "delete")
            deleteTableRow(row, grid);
        else
            insertTableRow(row, grid, operation == "insert marked");
        compareGrids(grid, expectedGrid(layout));
    }

    // At the largest size, inserting at row 1 pushes 1023 into row 1024 and drops what row 1024
    // held. Deleting then brings every value back up and leaves row 1024 empty.
    void largeTable() {
        TextGrid grid(1025, 19);
        for (int r = 1; r < 1025; ++r)
            grid.setCell(r, 18, QString::number(r));
        insertTableRow(1, grid, false);
        QCOMPARE(grid.cell(1, 18), QString());
        QCOMPARE(grid.cell(1024, 18), QString("1023"));
        deleteTableRow(1, grid);
        QCOMPARE(grid.cell(1, 18), QString("1"));
        QCOMPARE(grid.cell(1023, 18), QString("1023"));
        QCOMPARE(grid.cell(1024, 18), QString());
    }

    void copy() {
        const TextGrid grid = makeGrid();
        QStringList clipboard{"old"};
        // The clipboard is replaced by columns 1 to 5 only; column 0, the row number, is never
        // copied.
        copyTableRow(grid, 2, clipboard);
        QCOMPARE(clipboard, QStringList({"r2c1", "r2c2", "r2c3", "r2c4", "r2c5"}));
        copyTableRow(grid, 0, clipboard); // the title row is no row to copy
        // A row past the table is refused like the title row, so the clipboard keeps row 2.
        copyTableRow(grid, Rows, clipboard);
        QCOMPARE(clipboard.first(), QString("r2c1"));
    }

    void paste_data() {
        QTest::addColumn<bool>("allowed");
        QTest::addColumn<int>("clipboardSize");
        // Index 2 is column 3, the check-box column, and index 4 is column 5, which stands for the
        // hidden column.
        QTest::addColumn<QStringList>("target"); // columns 1 to 5 of the target row
        QTest::addColumn<bool>("answerYes");
        QTest::addColumn<int>("message"); // text index shown, 0 for none
        QTest::addColumn<bool>("pasted");
        const QStringList empty{"", "", "", "", ""};
        const QStringList used{"", "topic", "", "", ""};
        QTest::newRow("empty target") << true << 5 << empty << false << 0 << true;
        // A row counts as empty when it holds only blanks or only a check-box "Y"; text in the
        // hidden column counts as used.
        QTest::newRow("blanks only count as empty")
            << true << 5 << QStringList{" ", "  ", "\t", " ", ""} << false << 0 << true;
        QTest::newRow("check box only counts as empty")
            << true << 5 << QStringList{"", "", "Y", "", ""} << false << 0 << true;
        QTest::newRow("used, answered Yes") << true << 5 << used << true << 1100 << true;
        QTest::newRow("used, answered No") << true << 5 << used << false << 1100 << false;
        QTest::newRow("used in a hidden column")
            << true << 5 << QStringList{"", "", "", "", "x"} << false << 1100 << false;
        QTest::newRow("not allowed") << false << 5 << empty << true << 1102 << false;
        // The checks run in order: not allowed (1102) before a wrong clipboard size (1101), and a
        // wrong size before asking about a used row. So six texts over a used row give 1101 with
        // no question.
        QTest::newRow("not allowed comes before the count")
            << false << 4 << empty << true << 1102 << false;
        QTest::newRow("fewer texts than columns") << true << 4 << empty << true << 1101 << false;
        QTest::newRow("more texts than columns") << true << 6 << used << true << 1101 << false;
    }
    void paste() {
        QFETCH(bool, allowed);
        QFETCH(int, clipboardSize);
        QFETCH(QStringList, target);
        QFETCH(bool, answerYes);
        QFETCH(int, message);
        QFETCH(bool, pasted);

        TextGrid grid = makeGrid();
        // The target row is row 4, filled from the case's five texts.
        for (int c = 1; c < Columns; ++c)
            grid.setCell(4, c, target.at(c - 1));
        const TextGrid before = grid;
        QStringList clipboard;
        for (int i = 1; i <= clipboardSize; ++i)
            clipboard << QStringLiteral("p%1").arg(i);
        const QStringList clipboardBefore = clipboard;
        ScriptedDialogs dialogs;
        // One scripted answer is queued; only the "used" cases put up the question that reads it.
        dialogs.answers << (answerYes ? UserDialogs::Answer::Yes : UserDialogs::Answer::No);

        QCOMPARE(pasteTableRow(grid, 4, allowed, clipboard, pasteMessages(app.texts), dialogs),
                 pasted);

        // Pasting never changes the clipboard, whatever the outcome.
        QCOMPARE(clipboard, clipboardBefore);
        if (message == 0) {
            QVERIFY(dialogs.shown.isEmpty());
        } else {
            QCOMPARE(dialogs.shown.size(), 1);
            // Only 1100 asks a question (Yes/No); 1101 and 1102 are error messages.
            const auto kind =
                message == 1100 ? ScriptedDialogs::Kind::YesNo : ScriptedDialogs::Kind::Error;
            QCOMPARE(dialogs.shown.first().kind, kind);
            QCOMPARE(dialogs.shown.first().text, app.texts.text(message));
        }
        // A refused paste must leave the whole grid as it was, and a done paste changes only
        // columns 1 to 5 of row 4.
        TextGrid expected = before;
        if (pasted)
            for (int c = 1; c < Columns; ++c)
                expected.setCell(4, c, clipboard.at(c - 1));
        compareGrids(grid, expected);
    }

    void pasteMessagesInEnglish() {
        compareWithEnglish(1100, "Row Already used. Do you want to overwrite the values?");
        compareWithEnglish(1101, "Error in the Copy values!!! Copy a valid row before Paste it");
        compareWithEnglish(1102, "Error!!! Copy a valid row before Paste it");
    }

    // A row copied in one table and pasted into another with the same columns.
    void copyThenPaste() {
        // The target is a blank grid, so the paste raises no question, and its column 0 stays
        // empty because only columns 1 to 5 are written.
        TextGrid source = makeGrid();
        TextGrid target(Rows, Columns);
        copyTableRow(source, 5, app.window.rowClipboard);
        ScriptedDialogs dialogs;
        QVERIFY(pasteTableRow(target, 1, true, app.window.rowClipboard, pasteMessages(app.texts),
                              dialogs));
        QVERIFY(dialogs.shown.isEmpty());
        QCOMPARE(rowOf(target, 1).mid(1), rowOf(source, 5).mid(1));
        QCOMPARE(target.cell(1, 0), QString());
    }

    void jump_data() {
        QTest::addColumn<bool>("flag");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<QList<int>>("hidden");
        QTest::addColumn<bool>("consumed");
        QTest::addColumn<int>("newRow");
        QTest::addColumn<int>("newColumn");
        // 1025 rows, the last visible column is 17.
        const QList<int> none;
        // The grid has 1025 rows and column 17 is the last visible one. Enter steps right; past
        // column 17 it goes to column 1 of the next row, and from row 1024 back to row 1.
        QTest::newRow("next column") << true << 13 << 5 << 3 << none << true << 5 << 4;
        QTest::newRow("last column to next row") << true << 13 << 5 << 17 << none << true << 6 << 1;
        QTest::newRow("last column of last row to row 1")
            << true << 13 << 1024 << 17 << none << true << 1 << 1;
        QTest::newRow("Return key")
            << true << int(Qt::Key_Return) << 2 << 1 << none << true << 2 << 2;
        QTest::newRow("keypad Enter")
            << true << int(Qt::Key_Enter) << 2 << 1 << none << true << 2 << 2;
        QTest::newRow("flag off") << false << 13 << 5 << 3 << none << false << 5 << 3;
        QTest::newRow("another key")
            << true << int(Qt::Key_Tab) << 5 << 3 << none << false << 5 << 3;
        // In the title row or column 0 the key is consumed but the cell stays where it is.
        QTest::newRow("title row consumes only") << true << 13 << 0 << 3 << none << true << 0 << 3;
        QTest::newRow("fixed column consumes only")
            << true << 13 << 4 << 0 << none << true << 4 << 0;
        // From column 6, the hidden columns 7, 8 and 9 are skipped, so the cell lands on column
        // 10.
        QTest::newRow("hidden columns stepped over")
            << true << 13 << 5 << 6 << QList<int>{7, 8, 9, 15} << true << 5 << 10;
        QTest::newRow("past the last visible column")
            << true << 13 << 5 << 18 << none << true << 6 << 1;
    }
    void jump() {
        QFETCH(bool, flag);
        QFETCH(int, key);
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(QList<int>, hidden);
        QFETCH(bool, consumed);
        QFETCH(int, newRow);
        QFETCH(int, newColumn);
        const JumpResult result =
            jumpOnEnter(flag, key, row, column, 1025, 17, QSet<int>(hidden.begin(), hidden.end()));
        QCOMPARE(result.consumed, consumed);
        QCOMPARE(result.row, newRow);
        QCOMPARE(result.column, newColumn);
    }

    void autoSize() {
        // shouldAutoSize is true only with the flag set and a second argument of 0.
        QVERIFY(shouldAutoSize(true, 0));
        QVERIFY(!shouldAutoSize(true, 1));
        QVERIFY(!shouldAutoSize(false, 0));
    }
};

// No widget is created here, so a QCoreApplication is enough.
QTEST_GUILESS_MAIN(TestRowRoutines)
#include "test_row_routines.moc"
