// The topic editor's commands over many rows, without widgets: the clipboard's tab-separated
// text (written out by hand), pastes with their refusals, undo records, fill series, placing
// at free bytes (also through `rules place`), move, sort and the filter.

#include "common/app_error.h"
#include "support/cli_run.h"
#include "support/test_support.h"
#include "texts/text_table.h"
#include "topics/cell_changes.h"
#include "topics/grid_commands.h"
#include "topics/rule_clipboard.h"
#include "topics/rule_placement.h"
#include "topics/topic_file.h"
#include "topics/topic_grid_rules.h"
#include "topics/topic_table.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Publish columns: 1 Topic, 2 Retained, 3 QoS, 4 DataType, 5 Dimension, 6 Position,
// 10 Template, 18 Mnemonic.
void setPublishRow(TextGrid& grid, int row, const QString& topic, const QString& dimension,
                   const QString& position, const QString& mnemonic = {}) {
    grid.setCell(row, 1, topic);
    grid.setCell(row, 3, QStringLiteral("0"));
    grid.setCell(row, 4, QStringLiteral("Int"));
    grid.setCell(row, 5, dimension);
    grid.setCell(row, 6, position);
    grid.setCell(row, 10, QStringLiteral("$VALUE$"));
    grid.setCell(row, 12, QStringLiteral("Y"));
    grid.setCell(row, 18, mnemonic);
}

const QString PublishNames = QStringLiteral(
    "Topic\tRetained\tQoS\tDataType\tDimension\tPosition\tIPAddress\tFormatHex\tInputTemplate\t"
    "Template\tOnChange\tOnCMD\tOnTimer\tTime\tSwap\tSwap_Word\tMnemonic\n");

PasteTarget at(int row, int column, const TextGrid&) {
    PasteTarget target;
    target.row = row;
    target.column = column;
    target.shownColumns = {1, 2, 3, 4, 5, 6, 10, 11, 12, 13, 14, 16, 17, 18};
    return target;
}

} // namespace

class TestRuleEditing : public QObject {
    Q_OBJECT
    TextTable texts_;
    QTemporaryDir tmp_;

private slots:
    void initTestCase() { texts_.loadDefaults(); }

    // Whole rows: the CSV export's names, then every field in file order; a field with a
    // tab, a line break or a quote in quotes; a formula-like value behind an apostrophe.
    void rowsAsClipboardText() {
        TextGrid grid = emptyTopicGrid(TopicList::Publish);
        setPublishRow(grid, 3, QStringLiteral("a/b"), QStringLiteral("2"), QStringLiteral("4"),
                      QStringLiteral("=1+1"));
        grid.setCell(3, 10, QStringLiteral("{\"v\":\r\n$VALUE$}\t"));
        const QString expected =
            PublishNames +
            QStringLiteral("a/b\t\t0\tInt\t2\t4\t\t\t\t\"{\"\"v\"\":\r\n$VALUE$}\t\"\t"
                           "\tY\t\t\t\t\t'=1+1\n");
        QCOMPARE(rowsClipboardText(grid, TopicList::Publish, {3}), expected);
        QCOMPARE(cellsClipboardText(grid, {3, 4}, {1, 5}), QStringLiteral("a/b\t2\n\t\n"));
    }

    // What spreadsheets put on the clipboard: CR LF or LF, quoted fields, an empty row kept,
    // the last line break ending the last record.
    void readsSpreadsheetText() {
        const QList<QStringList> records = readClipboardText(
            QStringLiteral("a\t\"x\ty\"\r\n\t\r\n\"say \"\"hi\"\"\r\nnow\"\t'=2\n"));
        const QList<QStringList> expected = {
            {QStringLiteral("a"), QStringLiteral("x\ty")},
            {QString(), QString()},
            {QStringLiteral("say \"hi\"\r\nnow"), QStringLiteral("=2")}};
        QCOMPARE(records, expected);
        QCOMPARE(readClipboardText(QStringLiteral("one")), QList<QStringList>{{"one"}});
    }

    // Rows copied go back into another grid (another configuration) field for field.
    void rowsRoundTrip() {
        TextGrid grid = emptyTopicGrid(TopicList::Publish);
        for (int row = 1; row <= 50; ++row)
            setPublishRow(grid, row, QStringLiteral("line/t%1").arg(row), QStringLiteral("2"),
                          QString::number(row % 100), QStringLiteral("m%1").arg(row));
        QList<int> rows;
        for (int row = 1; row <= 50; ++row)
            rows.append(row);
        const QString text = rowsClipboardText(grid, TopicList::Publish, rows);
        TextGrid other = emptyTopicGrid(TopicList::Publish);
        const PasteResult result = pasteClipboardText(other, TopicList::Publish, text,
                                                      at(11, 1, other), {244, 244}, texts_);
        QVERIFY(result.wholeRules);
        QCOMPARE(result.firstRow, 11);
        QCOMPARE(result.rowCount, 50);
        for (int row = 1; row <= 50; ++row)
            for (int column = 1; column < grid.columnCount(); ++column)
                QCOMPARE(other.cell(row + 10, column), grid.cell(row, column));
    }

    // Refusals name the row and the column and change nothing; pick-list values are taken in
    // the editor's spelling.
    void pasteRefusals_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("message");
        const QString names = QStringLiteral("Topic\tQoS\tDataType\tDimension\tPosition\n");
        QTest::newRow("QoS 3") << names + "t\t3\tInt\t2\t0\n"
                               << 5
                               << "Row 5, column \"QoS\": \"3\" is not one of \"0\", \"1\", \"2\"";
        QTest::newRow("data type, second row")
            << names + "t\t1\tint\t2\t0\nu\t1\tDouble\t2\t0\n"
            << 5 << "Row 6, column \"Data Type\": \"Double\" is not one of";
        QTest::newRow("unknown column") << QStringLiteral("Topic\tColour\nt\tred\n") << 1
                                        << "\"Colour\" is not a column of this table";
        QTest::newRow("past the last row") << names + "t\t1\tInt\t2\t0\nu\t1\tInt\t2\t0\n"
                                           << 1024 << "Row 1025: the pasted rows would reach past";
        QTest::newRow("rule check") << names + "t\t1\tInt\t2\t300\n"
                                    << 7 << "Row 7, column \"Position\":";
        QTest::newRow("cells: check box") << QStringLiteral("Y\tmaybe\n") << 2
                                          << "Row 2, column \"OnCMD\": \"maybe\" is not one of";
    }
    void pasteRefusals() {
        QFETCH(QString, text);
        QFETCH(int, row);
        QFETCH(QString, message);
        TextGrid grid = emptyTopicGrid(TopicList::Publish);
        setPublishRow(grid, 1, QStringLiteral("kept"), QStringLiteral("2"), QStringLiteral("0"));
        const TextGrid before = grid;
        const int column = text.startsWith(u'Y') ? 11 : 1;
        try {
            pasteClipboardText(grid, TopicList::Publish, text, at(row, column, grid), {244, 244},
                               texts_);
            QFAIL("the paste was taken");
        } catch (const AppError& error) {
            QVERIFY2(error.message().startsWith(message) || error.message().contains(message),
                     qPrintable(error.message()));
        }
        QVERIFY(grid == before);
    }

    // Cells land over the shown columns from the current cell (hidden ones skipped); one
    // value fills every selected cell; pick-list values take the editor's spelling.
    void pasteCells() {
        TextGrid grid = emptyTopicGrid(TopicList::Publish);
        PasteTarget target = at(2, 6, grid);
        pasteClipboardText(grid, TopicList::Publish, QStringLiteral("8\t$VALUE$\ty\n9\t\tn\n"),
                           target, {244, 244}, texts_);
        QCOMPARE(grid.cell(2, 6), QStringLiteral("8"));
        QCOMPARE(grid.cell(2, 7), QString()); // hidden: skipped
        QCOMPARE(grid.cell(2, 10), QStringLiteral("$VALUE$"));
        QCOMPARE(grid.cell(2, 11), QStringLiteral("Y"));
        QCOMPARE(grid.cell(3, 6), QStringLiteral("9"));
        QCOMPARE(grid.cell(3, 11), QStringLiteral("N"));
        target.selectedCells = {{5, 3}, {6, 3}, {7, 3}};
        pasteClipboardText(grid, TopicList::Publish, QStringLiteral("2\n"), target, {244, 244},
                           texts_);
        for (int row : {5, 6, 7})
            QCOMPARE(grid.cell(row, 3), QStringLiteral("2"));
        // A filtered table: the rows shown, hidden rules untouched.
        target = at(2, 18, grid);
        target.rows = {2, 9, 12};
        const PasteResult result = pasteClipboardText(
            grid, TopicList::Publish, QStringLiteral("a\nb\n"), target, {244, 244}, texts_);
        QCOMPARE(result.rows, (QList<int>{2, 9}));
        QCOMPARE(grid.cell(2, 18), QStringLiteral("a"));
        QCOMPARE(grid.cell(9, 18), QStringLiteral("b"));
        QCOMPARE(grid.cell(3, 18), QString());
    }

    // An edit's record undoes and redoes it exactly; a cell written twice gets its first
    // text back.
    void undoRecord() {
        TextGrid before = emptyTopicGrid(TopicList::Subscribe);
        before.setCell(4, 1, QStringLiteral("old"));
        TextGrid after = before;
        after.setCell(4, 1, QStringLiteral("new"));
        after.setCell(900, 15, QStringLiteral("m"));
        const CellChanges changes = cellChangesBetween(before, after);
        QCOMPARE(changes.cells.size(), 2);
        QCOMPARE(changes.firstRow, 4);
        QCOMPARE(changes.lastRow, 900);
        TextGrid grid = after;
        applyCellChanges(grid, changes, true);
        QVERIFY(grid == before);
        applyCellChanges(grid, changes, false);
        QVERIFY(grid == after);
        CellChanges twice;
        twice.add(1, 1, QStringLiteral("a"), QStringLiteral("b"));
        twice.add(1, 1, QStringLiteral("b"), QStringLiteral("c"));
        applyCellChanges(grid, twice, true);
        QCOMPARE(grid.cell(1, 1), QStringLiteral("a"));
    }

    // Fill series: "line/t1" counts on, zero padding kept, Position advances by each rule's
    // Dimension; fill down copies the first row.
    void fillSeriesAndDown() {
        TextGrid grid = emptyTopicGrid(TopicList::Publish);
        setPublishRow(grid, 2, QStringLiteral("line/t1"), QStringLiteral("4"), QStringLiteral("10"),
                      QStringLiteral("m09"));
        const QList<int> rows = {2, 3, 4, 5};
        fillSeries(grid, TopicList::Publish, rows, {1, 3, 4, 5, 6, 18});
        QCOMPARE(grid.cell(3, 1), QStringLiteral("line/t2"));
        QCOMPARE(grid.cell(5, 1), QStringLiteral("line/t4"));
        QCOMPARE(grid.cell(4, 18), QStringLiteral("m11"));
        QCOMPARE(grid.cell(3, 6), QStringLiteral("14"));
        QCOMPARE(grid.cell(5, 6), QStringLiteral("22"));
        QCOMPARE(grid.cell(5, 4), QStringLiteral("Int"));
        QCOMPARE(grid.cell(3, 10), QString()); // a column not selected stays
        fillDown(grid, rows, {1});
        QCOMPARE(grid.cell(5, 1), QStringLiteral("line/t1"));
    }

    // Placing: the other rules' bytes are taken, each rule in order gets the first free run
    // of its size; the rules that fit nowhere, have no size or have bit fields are named.
    void placing() {
        TopicTable table;
        const auto pub = [](const QString& dimension, const QString& position) {
            PublishRule rule;
            rule.topic = QStringLiteral("t");
            rule.dimension = dimension;
            rule.position = position;
            return rule;
        };
        // 16 input bytes: rule 0 holds 0-3, rule 4 holds 8-9.
        table.publish = {pub("4", "0"), pub("2", "0"), pub("4", "0"),
                         pub("8", "3"), pub("2", "8"), pub("x", "0")};
        const QList<PlacedRule> placed =
            placeRules(table, TopicList::Publish, {1, 2, 3, 5}, {16, 16});
        QCOMPARE(placed.size(), 4);
        QCOMPARE(placed[0].position, 4);  // 4-5
        QCOMPARE(placed[1].position, 10); // 6-7 too short, 10-13
        QVERIFY(!placed[2].placed());     // 8 bytes: none left
        QCOMPARE(placed[2].refusal, PlacementRefusal::NoRoom);
        QCOMPARE(placed[3].refusal, PlacementRefusal::NoSize);
        TopicTable sub;
        SubscribeRule bits;
        bits.topic = QStringLiteral("s");
        bits.templateText = QStringLiteral("@x0.4@");
        bits.dimension = QStringLiteral("1");
        sub.subscribe = {bits};
        QCOMPARE(placeRules(sub, TopicList::Subscribe, {0}, {16, 16}).first().refusal,
                 PlacementRefusal::BitFields);
        applyPlacement(table, TopicList::Publish, placed);
        QCOMPARE(table.publish[2].position, QStringLiteral("10"));
        QCOMPARE(table.publish[3].position, QStringLiteral("3"));
    }

    // `rules place` writes under the lock and prints each new position; a rule that does
    // not fit is named on standard error with exit status 1.
    void placeCommand() {
        const QString dir = QDir(tmp_.path()).filePath(QStringLiteral("PROJECTS/P"));
        QDir().mkpath(dir);
        writeTestFile(QDir(dir).filePath(QStringLiteral("ParGen.xml")),
                      "<Par_Gen><PROFINET_NB_IN>8</PROFINET_NB_IN>"
                      "<PROFINET_NB_OUT>8</PROFINET_NB_OUT></Par_Gen>");
        TopicTable table;
        // Rule 4 holds bytes 0-3 while rows 2 and 3 are placed.
        for (const char* dimension : {"2", "2", "2", "4"}) {
            PublishRule rule;
            rule.topic = QStringLiteral("t");
            rule.qos = QStringLiteral("0");
            rule.dataType = QStringLiteral("Int");
            rule.dimension = QString::fromLatin1(dimension);
            rule.position = QStringLiteral("0");
            table.publish.append(rule);
        }
        const QString topics = QDir(dir).filePath(QStringLiteral("MQTT_Set_Topic.xml"));
        saveTopicTable(table, topics);
        CliRun run =
            runCli({QStringLiteral("rules"), QStringLiteral("place"), dir,
                    QStringLiteral("publish"), QStringLiteral("--rows"), QStringLiteral("2-3")});
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        QCOMPARE(run.out, QStringLiteral("publish row 2: Position 4\npublish row 3: Position 6\n"));
        QCOMPARE(readTopicFile(topics).table.publish[2].position, QStringLiteral("6"));
        run = runCli({QStringLiteral("rules"), QStringLiteral("place"), dir,
                      QStringLiteral("publish"), QStringLiteral("--rows=4")});
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains(QStringLiteral("publish row 4 not placed")), qPrintable(run.err));
        run = runCli({QStringLiteral("rules"), QStringLiteral("place"), dir,
                      QStringLiteral("publish"), QStringLiteral("--rows=3-1")});
        QCOMPARE(run.exitCode, 2);
    }

    void moveAndSort() {
        TextGrid grid = emptyTopicGrid(TopicList::Publish);
        for (int row = 1; row <= 4; ++row)
            setPublishRow(grid, row, QStringLiteral("t%1").arg(row), QStringLiteral("2"),
                          QString::number(10 - row));
        QVERIFY(moveTableRows(grid, 3, 2, 1)); // t3 t4 t1 t2
        QCOMPARE(grid.cell(1, 1), QStringLiteral("t3"));
        QCOMPARE(grid.cell(4, 1), QStringLiteral("t2"));
        QVERIFY(moveTableRows(grid, 1, 1, 2)); // t4 t3 t1 t2
        QCOMPARE(grid.cell(1, 1), QStringLiteral("t4"));
        QCOMPARE(grid.cell(2, 1), QStringLiteral("t3"));
        QVERIFY(!moveTableRows(grid, 1, 1, 0));
        // Position as numbers: 6 7 8 9 → t4 t3 t2 t1; then a blank row stays after the rules.
        grid.setCell(9, 1, QStringLiteral("t9"));
        grid.setCell(9, 6, QStringLiteral("10"));
        QVERIFY(sortTopicRows(grid, 6, false));
        QCOMPARE(grid.cell(1, 1), QStringLiteral("t4"));
        QCOMPARE(grid.cell(4, 1), QStringLiteral("t1"));
        QCOMPARE(grid.cell(5, 1), QStringLiteral("t9"));
        QCOMPARE(grid.cell(6, 1), QString());
        QVERIFY(!sortTopicRows(grid, 6, false));
    }

    void filter_data() {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QList<int>>("rows");
        QTest::newRow("topic, any case") << "LINE/T" << QList<int>{1, 3};
        QTest::newRow("mnemonic") << "pump" << QList<int>{3};
        QTest::newRow("byte 5") << "byte 5" << QList<int>{1, 5};
        QTest::newRow("Byte 12") << "Byte 12" << QList<int>{};
        QTest::newRow("nothing") << "zz" << QList<int>{};
    }
    void filter() {
        QFETCH(QString, filter);
        QFETCH(QList<int>, rows);
        TextGrid grid = emptyTopicGrid(TopicList::Publish);
        setPublishRow(grid, 1, QStringLiteral("line/t1"), QStringLiteral("4"), QStringLiteral("4"));
        setPublishRow(grid, 3, QStringLiteral("line/t3"), QStringLiteral("2"), QStringLiteral("0"),
                      QStringLiteral("Pump 3"));
        setPublishRow(grid, 5, QStringLiteral("other"), QStringLiteral("1"), QStringLiteral("5"));
        QCOMPARE(matchingTopicRows(grid, TopicList::Publish, filter), rows);
        QCOMPARE(matchingTopicRows(grid, TopicList::Publish, QString()).size(), TopicEditorRows);
    }
};

QTEST_GUILESS_MAIN(TestRuleEditing)
#include "test_rule_editing.moc"
