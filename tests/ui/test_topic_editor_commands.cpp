// The topic editor driven as an installer drives it all day, with real keys and clicks:
// selection with Shift and the row numbers, Ctrl+C / Ctrl+X / Ctrl+V through the system
// clipboard, Ctrl+Z and Ctrl+Y after every kind of change, fill, place, find, move, sort,
// the context menu, Ctrl+S, Ctrl+Tab, the keyboard page and a dropped CSV file.

#include "support/named_child.h"
#include "support/scripted_dialogs.h"
#include "support/test_support.h"
#include "support/topic_files.h"
#include "texts/text_table.h"
#include "topics/topic_file.h"
#include "topics/topic_table.h"
#include "ui/main_window/about_box.h"
#include "ui/topic_editor/byte_map_view.h"
#include "ui/topic_editor/keyboard_page.h"
#include "ui/topic_editor/topic_editor.h"
#include "ui/topic_editor/topic_editor_actions.h"
#include "ui/topic_editor/topic_grid_model.h"
#include "ui/topic_editor/topic_grid_view.h"
#include "ui/topic_editor/topic_template_dialog.h"
#include "workspace/app_state.h"
#include "workspace/configurations.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QDropEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QUndoStack>
#include <QUrl>

#include <functional>
#include <memory>

namespace {

using Answer = UserDialogs::Answer;
using Kind = ScriptedDialogs::Kind;

QByteArray attr(const char* name, const QString& value) {
    return QByteArray(" ") + name + "=\"" + value.toHtmlEscaped().toUtf8() + "\"";
}

// Publish rule i: 2 bytes at 2 * (i - 1), so that the first rules fill the bytes in turn.
QByteArray publishRow(int i) {
    const QString n = QString::number(i);
    return "<row" + attr("Topic", "pub/" + n) + attr("Retained", "N") + attr("QoS", "1") +
           attr("DataType", "Int") + attr("Dimension", "2") +
           attr("Position", QString::number(2 * (i - 1) % 200)) + attr("IPAddress", "") +
           attr("FormatHex", "") + attr("InputTemplate", "") + attr("Template", "$VALUE$") +
           attr("OnChange", "Y") + attr("OnCMD", "N") + attr("OnTimer", "N") + attr("Time", "") +
           attr("Swap", "N") + attr("Swap_Word", "N") + attr("Mnemonic", "pm" + n) + "/>\n";
}

QByteArray subscribeRow(int i) {
    const QString n = QString::number(i);
    return "<row" + attr("Topic", "sub/" + n) + attr("Retained", "") + attr("QoS", "0") +
           attr("DataType", "Int") + attr("Dimension", "1") + attr("Position", QString::number(i)) +
           attr("IPAddress", "") + attr("Port", "") + attr("EthType", "") +
           attr("InputTemplate", "") + attr("FormatHex", "") + attr("Template", "$VALUE$") +
           attr("Swap", "N") + attr("Swap_Word", "N") + attr("Mnemonic", "sm" + n) + "/>\n";
}

QByteArray rules(int publish, int subscribe) {
    QByteArray p;
    for (int i = 1; i <= publish; ++i)
        p += publishRow(i);
    QByteArray s;
    for (int i = 1; i <= subscribe; ++i)
        s += subscribeRow(i);
    return topicFile(p, s, topicOptions("N"));
}

struct Editor {
    QTemporaryDir dir;
    AppState state;
    ScriptedDialogs dialogs;
    std::unique_ptr<TopicTemplateDialog> templateDialog;
    std::unique_ptr<TopicEditor> editor;
    std::function<int(QDialog&)> modal = [](QDialog&) { return int(QDialog::Rejected); };
    int modalRuns = 0;

    explicit Editor(int publish = 6, int subscribe = 3) {
        state.startUp(dir.path());
        createConfiguration(state.workspace.configurationsDir, QStringLiteral("A"));
        state.openConfiguration(QStringLiteral("A"));
        writeTestFile(topicPath(), rules(publish, subscribe));
        templateDialog = std::make_unique<TopicTemplateDialog>(state);
        editor = std::make_unique<TopicEditor>(state, dialogs, *templateDialog);
        editor->runModal = [this](QDialog& d) {
            ++modalRuns;
            return modal(d);
        };
        editor->prepareShowing();
        editor->show();
        if (!QTest::qWaitForWindowExposed(editor.get())) qWarning("not exposed");
        editor->activateWindow();
        if (!QTest::qWaitForWindowActive(editor.get())) qWarning("not active");
        view()->setFocus();
    }

    QString topicPath() const {
        return QDir(state.configurationDir).filePath(QStringLiteral("MQTT_Set_Topic.xml"));
    }
    TopicGridView* view(TopicList list = TopicList::Publish) const { return editor->table(list); }
    TopicGridModel& model(TopicList list = TopicList::Publish) const {
        return *editor->model(list);
    }
    QString cell(int row, int column, TopicList list = TopicList::Publish) const {
        return model(list).cellText(row, column);
    }
    QWindow* window() const { return editor->windowHandle(); }

    // A key as the keyboard gives it: to the window, which hands it to the focus.
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) const {
        QTest::keyClick(window(), key, modifiers);
    }
    void type(const QString& text) const {
        for (QChar c : text)
            QTest::keyClick(window(), c.toLatin1());
    }
    // A click on a cell or a row number, through the window as a mouse gives it.
    void clickCell(int row, int column, Qt::KeyboardModifiers modifiers = {},
                   TopicList list = TopicList::Publish) const {
        TopicGridView* v = view(list);
        v->scrollTo(v->topicModel()->cellIndex(row, column));
        const QPoint at = v->visualRect(v->topicModel()->cellIndex(row, column)).center();
        QTest::mouseClick(window(), Qt::LeftButton, modifiers,
                          v->viewport()->mapTo(editor.get(), at));
    }
    QPoint rowNumberPoint(int row, TopicList list = TopicList::Publish) const {
        TopicGridView* v = view(list);
        v->scrollTo(v->topicModel()->cellIndex(row, 1));
        QHeaderView* numbers = v->verticalHeader();
        const int y = numbers->sectionViewportPosition(row - 1) + numbers->sectionSize(row - 1) / 2;
        return numbers->viewport()->mapTo(editor.get(), QPoint(numbers->width() / 2, y));
    }
    void clickRowNumber(int row, Qt::KeyboardModifiers modifiers = {}) const {
        QTest::mouseClick(window(), Qt::LeftButton, modifiers, rowNumberPoint(row));
    }
    QStringList row(int r, TopicList list = TopicList::Publish) const {
        QStringList cells;
        for (int c = 1; c < model(list).grid().columnCount(); ++c)
            cells.append(model(list).cellText(r, c));
        return cells;
    }
    QString undoText() const { return editor->actions()->undo->text(); }
};

} // namespace

class TestTopicEditorCommands : public QObject {
    Q_OBJECT
private slots:
    // Shift-click on the row numbers selects rows; Ctrl+C puts them on the system clipboard
    // with the CSV export's names; Ctrl+V writes them elsewhere; Ctrl+Z names and undoes the
    // paste, Ctrl+Shift+Z and Ctrl+Y redo it.
    void rowsThroughTheClipboard() {
        Editor e;
        e.clickRowNumber(2);
        e.clickRowNumber(4, Qt::ShiftModifier);
        QCOMPARE(e.view()->selectedGridRows(), (QList<int>{2, 3, 4}));
        // Ctrl-click adds a row and takes it away again.
        e.clickRowNumber(6, Qt::ControlModifier);
        QCOMPARE(e.view()->selectedGridRows(), (QList<int>{2, 3, 4, 6}));
        e.clickRowNumber(6, Qt::ControlModifier);
        QCOMPARE(e.view()->selectedGridRows(), (QList<int>{2, 3, 4}));
        QVERIFY(e.view()->wholeRowsSelected());
        e.key(Qt::Key_C, Qt::ControlModifier);
        const QStringList lines = QGuiApplication::clipboard()->text().split(u'\n');
        QCOMPARE(lines.size(), 5); // names, three rows, the end of the last line
        QVERIFY(lines.first().startsWith(QStringLiteral("Topic\tRetained\tQoS\tDataType")));
        QVERIFY(lines.at(1).startsWith(QStringLiteral("pub/2\tN\t1\tInt\t2\t2\t")));

        const QStringList before = e.row(10);
        e.clickRowNumber(10);
        e.key(Qt::Key_V, Qt::ControlModifier);
        QVERIFY2(e.dialogs.shown.isEmpty(), qPrintable(e.dialogs.texts().join(u'\n')));
        for (int r = 0; r < 3; ++r)
            QCOMPARE(e.row(10 + r), e.row(2 + r));
        QCOMPARE(e.undoText(), QStringLiteral("Undo paste of 3 rows"));
        e.key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(e.row(10), before);
        QVERIFY(e.row(11).join(QString()).isEmpty());
        e.key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(e.row(10), e.row(2));
        e.key(Qt::Key_Z, Qt::ControlModifier);
        e.key(Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(e.row(12), e.row(4));
    }

    // 50 rules from one configuration's editor through the clipboard into a spreadsheet file
    // (tab-separated, as Calc and Excel save the clipboard) and from the file, again through
    // the clipboard, into another configuration: every field comes back, templates with
    // line breaks, quotes and tabs included. With QS_SHOTS set the file stays there.
    void fiftyRulesThroughASpreadsheetFile() {
        Editor from(50, 0);
        from.model().setCellText(7, 10, QStringLiteral("{\"v\":\r\n\t$VALUE$}"));
        from.model().setCellText(8, 18, QStringLiteral("=SUM(A1)"));
        from.clickRowNumber(1);
        from.clickRowNumber(50, Qt::ShiftModifier);
        from.key(Qt::Key_C, Qt::ControlModifier);
        const QString folder = qEnvironmentVariable("QS_SHOTS", from.dir.path());
        const QString file = QDir(folder).filePath(QStringLiteral("fifty-rules.tsv"));
        writeTestFile(file, QGuiApplication::clipboard()->text().toUtf8());
        QGuiApplication::clipboard()->clear();

        Editor to(0, 0);
        QGuiApplication::clipboard()->setText(QString::fromUtf8(readTestFile(file)));
        to.clickRowNumber(1);
        to.key(Qt::Key_V, Qt::ControlModifier);
        QVERIFY2(to.dialogs.shown.isEmpty(), qPrintable(to.dialogs.texts().join(u'\n')));
        for (int row = 1; row <= 50; ++row)
            QCOMPARE(to.row(row), from.row(row));
        QVERIFY(to.row(51).join(QString()).isEmpty());
        QCOMPARE(to.cell(7, 10), QStringLiteral("{\"v\":\r\n\t$VALUE$}"));
        QCOMPARE(to.cell(8, 18), QStringLiteral("=SUM(A1)"));
    }

    // A range of cells (click, Shift-click) goes out without names and comes back as cells;
    // the clipboard text of another session is taken the same way.
    void cellRangeThroughTheClipboard() {
        Editor e;
        e.clickCell(1, 1);
        e.clickCell(2, 5, Qt::ShiftModifier);
        QVERIFY(!e.view()->wholeRowsSelected());
        e.key(Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 QStringLiteral("pub/1\tN\t1\tInt\t2\npub/2\tN\t1\tInt\t2\n"));
        e.clickCell(20, 1);
        e.key(Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(e.cell(20, 1), QStringLiteral("pub/1"));
        QCOMPARE(e.cell(21, 5), QStringLiteral("2"));
        QCOMPARE(e.cell(21, 6), QString());
        // Ctrl+X empties the cells it copied.
        e.clickCell(20, 1);
        e.key(Qt::Key_X, Qt::ControlModifier);
        QCOMPARE(e.cell(20, 1), QString());
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("pub/1\n"));
        e.key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(e.cell(20, 1), QStringLiteral("pub/1"));
        // In a cell's own editor the keys are the text's: Ctrl+C copies the text typed,
        // Ctrl+Z takes back the typing, not the last table edit.
        const int history = e.editor->undoStack()->count();
        e.clickCell(2, 18);
        e.key(Qt::Key_F2);
        e.key(Qt::Key_End);
        e.type(QStringLiteral("zz"));
        e.key(Qt::Key_A, Qt::ControlModifier);
        e.key(Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("pm2zz"));
        e.key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(e.editor->undoStack()->count(), history);
        QCOMPARE(e.cell(20, 1), QStringLiteral("pub/1"));
        e.key(Qt::Key_Escape);
        QCOMPARE(e.cell(2, 18), QStringLiteral("pm2"));
    }

    // A refused value names its cell and changes nothing, as the CSV import does.
    void refusedPasteNamesTheCell() {
        Editor e;
        QGuiApplication::clipboard()->setText(QStringLiteral("Topic\tQoS\tDataType\nx\t7\tInt\n"));
        const QStringList before = e.row(3);
        const int history = e.editor->undoStack()->count();
        e.clickRowNumber(3);
        e.key(Qt::Key_V, Qt::ControlModifier);
        QVERIFY2(e.dialogs.last(Kind::Error)
                     .startsWith(QStringLiteral(
                         "Row 3, column \"QoS\": \"7\" is not one of \"0\", \"1\", \"2\"")),
                 qPrintable(e.dialogs.last(Kind::Error)));
        QCOMPARE(e.row(3), before);
        QCOMPARE(e.editor->undoStack()->count(), history);
    }

    // Ctrl+Z after each kind of change gives the table back as it was; redo makes it again.
    void undoAfterEachKindOfChange_data() {
        QTest::addColumn<QString>("kind");
        for (const char* kind : {"typing", "insert", "delete", "move", "fill down", "fill series",
                                 "place", "csv import", "sort", "paste row", "cut", "drag"})
            QTest::newRow(kind) << QString::fromLatin1(kind);
    }
    void undoAfterEachKindOfChange() {
        QFETCH(QString, kind);
        Editor e;
        const TextGrid before = e.model().grid();
        if (kind == QLatin1String("typing")) {
            e.clickCell(3, 1);
            e.key(Qt::Key_F2);
            e.type(QStringLiteral("x"));
            e.key(Qt::Key_Tab);
        } else if (kind == QLatin1String("insert")) {
            e.clickCell(2, 1);
            QTest::mouseClick(child<QPushButton>(*e.editor, "insertRowButton"), Qt::LeftButton);
        } else if (kind == QLatin1String("delete")) {
            e.clickCell(2, 1);
            e.dialogs.answers = {Answer::Yes};
            QTest::mouseClick(child<QPushButton>(*e.editor, "deleteRowButton"), Qt::LeftButton);
        } else if (kind == QLatin1String("move")) {
            e.clickCell(2, 1);
            e.key(Qt::Key_Down, Qt::AltModifier);
            QCOMPARE(e.cell(3, 1), QStringLiteral("pub/2"));
            QCOMPARE(e.view()->currentGridRow(), 3);
        } else if (kind == QLatin1String("fill down")) {
            e.clickCell(1, 18);
            e.clickCell(4, 18, Qt::ShiftModifier);
            e.key(Qt::Key_D, Qt::ControlModifier);
            QCOMPARE(e.cell(4, 18), QStringLiteral("pm1"));
            QCOMPARE(e.cell(4, 1), QStringLiteral("pub/4"));
        } else if (kind == QLatin1String("fill series")) {
            e.clickRowNumber(1);
            e.clickRowNumber(8, Qt::ShiftModifier);
            e.key(Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier);
            QCOMPARE(e.cell(8, 1), QStringLiteral("pub/8"));
            QCOMPARE(e.cell(8, 18), QStringLiteral("pm8"));
            QCOMPARE(e.cell(8, 6), QStringLiteral("14"));
        } else if (kind == QLatin1String("place")) {
            // Rules 1-6 hold bytes 0-11; rule 2 moved onto rule 1's bytes, then placed.
            e.model().setCellText(2, 6, QStringLiteral("0"));
            e.editor->undoStack()->clear();
            const TextGrid overlapped = e.model().grid();
            e.clickCell(2, 1);
            e.key(Qt::Key_L, Qt::ControlModifier);
            QCOMPARE(e.cell(2, 6), QStringLiteral("2"));
            e.key(Qt::Key_Z, Qt::ControlModifier);
            QVERIFY(e.model().grid() == overlapped);
            return;
        } else if (kind == QLatin1String("csv import")) {
            const QString csv = QDir(e.dir.path()).filePath(QStringLiteral("drop.csv"));
            writeTestFile(csv, "Topic,QoS,DataType,Dimension,Position\r\nd/1,0,Int,1,0\r\n");
            e.dialogs.answers = {Answer::Yes};
            auto* data = new QMimeData;
            data->setUrls({QUrl::fromLocalFile(csv)});
            const QPoint at = e.view()->viewport()->rect().center();
            QDragEnterEvent enter(at, Qt::CopyAction, data, Qt::LeftButton, {});
            QApplication::sendEvent(e.view()->viewport(), &enter);
            QVERIFY(enter.isAccepted());
            QDropEvent drop(at, Qt::CopyAction, data, Qt::LeftButton, {});
            QApplication::sendEvent(e.view()->viewport(), &drop);
            delete data;
            QCOMPARE(e.cell(1, 1), QStringLiteral("d/1"));
            QCOMPARE(e.cell(2, 1), QString());
        } else if (kind == QLatin1String("sort")) {
            e.model().setCellText(1, 18, QStringLiteral("zz"));
            e.editor->undoStack()->clear();
            const TextGrid unsorted = e.model().grid();
            e.dialogs.answers = {Answer::Yes};
            QHeaderView* titles = e.view()->horizontalHeader();
            e.view()->scrollTo(e.model().cellIndex(1, 18));
            QTest::mouseClick(
                titles->viewport(), Qt::LeftButton, {},
                QPoint(titles->sectionViewportPosition(18) + 10, titles->height() / 2));
            QTRY_COMPARE(e.cell(6, 18), QStringLiteral("zz"));
            QCOMPARE(e.cell(1, 18), QStringLiteral("pm2"));
            e.key(Qt::Key_Z, Qt::ControlModifier);
            QVERIFY(e.model().grid() == unsorted);
            return;
        } else if (kind == QLatin1String("paste row")) {
            e.clickCell(1, 1);
            QTest::mouseClick(child<QPushButton>(*e.editor, "copyRowButton"), Qt::LeftButton);
            e.clickCell(9, 1);
            QTest::mouseClick(child<QPushButton>(*e.editor, "pasteRowButton"), Qt::LeftButton);
            QCOMPARE(e.row(9), e.row(1));
        } else if (kind == QLatin1String("cut")) {
            e.clickRowNumber(2);
            e.key(Qt::Key_X, Qt::ControlModifier);
            QVERIFY(e.row(2).join(QString()).isEmpty());
        } else if (kind == QLatin1String("drag")) {
            // A row number dragged two rows down moves the rule; the numbers stay in order.
            QHeaderView* numbers = e.view()->verticalHeader();
            const QPoint from = numbers->viewport()->mapFrom(e.editor.get(), e.rowNumberPoint(2));
            const QPoint to = numbers->viewport()->mapFrom(e.editor.get(), e.rowNumberPoint(4));
            QTest::mousePress(numbers->viewport(), Qt::LeftButton, {}, from);
            for (int y = from.y(); y <= to.y() + 4; y += 3)
                QTest::mouseMove(numbers->viewport(), QPoint(from.x(), y));
            QTest::mouseRelease(numbers->viewport(), Qt::LeftButton, {}, to + QPoint(0, 4));
            QCOMPARE(e.cell(4, 1), QStringLiteral("pub/2"));
            QCOMPARE(e.cell(2, 1), QStringLiteral("pub/3"));
            QCOMPARE(numbers->logicalIndex(1), 1);
            QCOMPARE(e.model().headerData(3, Qt::Vertical, Qt::DisplayRole).toString(),
                     QStringLiteral("4"));
        }
        const TextGrid after = e.model().grid();
        QVERIFY2(!(after == before), qPrintable(kind));
        QVERIFY(e.undoText().startsWith(QStringLiteral("Undo ")));
        QVERIFY(e.undoText().size() > 6);
        e.key(Qt::Key_Z, Qt::ControlModifier);
        QVERIFY2(e.model().grid() == before, qPrintable(kind));
        e.key(Qt::Key_Y, Qt::ControlModifier);
        QVERIFY2(e.model().grid() == after, qPrintable(kind));
        QVERIFY(e.editor->hasUnsavedChanges());
        e.key(Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(!e.editor->hasUnsavedChanges());
    }

    // The option's box is a change too: Ctrl+Z sets it back, and the window has nothing left
    // to save.
    void undoTheOption() {
        Editor e;
        auto* box = child<QCheckBox>(*e.editor, "allowLineBreaksCheckBox");
        QVERIFY(!box->isChecked());
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
        QVERIFY(box->isChecked());
        QVERIFY(e.editor->hasUnsavedChanges());
        QCOMPARE(e.undoText(), QStringLiteral("Undo change of \"Allow CR and LF in Template\""));
        e.view()->setFocus();
        e.key(Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(!box->isChecked());
        QVERIFY(!e.editor->hasUnsavedChanges());
        e.key(Qt::Key_Y, Qt::ControlModifier);
        QVERIFY(box->isChecked());
    }

    // Ctrl+F filters over topic, mnemonic and template, and "byte N"; the row numbers stay
    // the file's; an edit in the filtered view lands on its rule; Escape shows all again.
    void findAndFilter() {
        Editor e(40, 3);
        e.key(Qt::Key_F, Qt::ControlModifier);
        auto* filter = child<QLineEdit>(*e.editor, "filterEdit");
        QVERIFY(filter->isVisible());
        QVERIFY(filter->hasFocus());
        e.type(QStringLiteral("pub/3"));
        QList<int> shown;
        for (int row = 1; row <= 60; ++row)
            if (!e.view()->isRowHidden(row - 1)) shown.append(row);
        QCOMPARE(shown, (QList<int>{3, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39}));
        QVERIFY(
            child<QLabel>(*e.editor, "filterCount")->text().startsWith(QStringLiteral("11 of 40")));
        QCOMPARE(e.model().headerData(29, Qt::Vertical, Qt::DisplayRole).toString(),
                 QStringLiteral("30"));
        e.clickCell(31, 18);
        e.key(Qt::Key_F2);
        e.key(Qt::Key_End);
        e.type(QStringLiteral("x"));
        e.key(Qt::Key_Return);
        QCOMPARE(e.cell(31, 18), QStringLiteral("pm31x"));
        // A paste fills the rows shown: row 3, then row 30; hidden row 4 keeps its rule.
        QGuiApplication::clipboard()->setText(QStringLiteral("a\nb\n"));
        e.clickCell(3, 18);
        e.key(Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(e.cell(3, 18), QStringLiteral("a"));
        QCOMPARE(e.cell(30, 18), QStringLiteral("b"));
        QCOMPARE(e.cell(4, 18), QStringLiteral("pm4"));
        filter->selectAll();
        filter->setFocus();
        e.type(QStringLiteral("byte 2"));
        shown.clear();
        for (int row = 1; row <= 60; ++row)
            if (!e.view()->isRowHidden(row - 1)) shown.append(row);
        QCOMPARE(shown, (QList<int>{2})); // bytes 2-3
        // The subscribe table follows: its rule 2 writes output byte 2.
        QVERIFY(!e.view(TopicList::Subscribe)->isRowHidden(1));
        QVERIFY(e.view(TopicList::Subscribe)->isRowHidden(0));
        e.key(Qt::Key_Escape);
        QVERIFY(!filter->isVisible());
        QVERIFY(!e.view()->isRowHidden(0));
    }

    // Ctrl+S saves as OK does and keeps the window open; Ctrl+Tab and Ctrl+PgUp switch the
    // tables even from a cell's editor.
    void saveAndSwitchKeys() {
        Editor e;
        e.clickCell(1, 18);
        e.key(Qt::Key_F2);
        e.key(Qt::Key_End);
        e.type(QStringLiteral("9"));
        e.key(Qt::Key_Return);
        e.key(Qt::Key_S, Qt::ControlModifier);
        QVERIFY(e.editor->isVisible());
        QVERIFY(!e.editor->hasUnsavedChanges());
        QCOMPARE(readTopicFile(e.topicPath()).table.publish.first().mnemonic,
                 QStringLiteral("pm19"));
        auto* pages = child<QTabWidget>(*e.editor, "pages");
        e.clickCell(2, 1);
        e.key(Qt::Key_F2); // a cell's editor has the focus
        e.key(Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(pages->currentIndex(), 1);
        e.key(Qt::Key_PageUp, Qt::ControlModifier);
        QCOMPARE(pages->currentIndex(), 0);
        e.key(Qt::Key_PageDown, Qt::ControlModifier);
        QCOMPARE(pages->currentIndex(), 1);
        // OK still saves the state as it is now.
        QCOMPARE(e.editor->undoStack()->count(), 1);
    }

    // A right click on a cell or a row number opens the menu of the commands, the undo
    // entry naming the last action.
    void contextMenus() {
        Editor e;
        e.clickCell(2, 1);
        e.key(Qt::Key_D, Qt::ControlModifier); // one row: nothing to fill
        e.model().setCellText(2, 18, QStringLiteral("changed"));
        for (const bool onNumbers : {false, true}) {
            const QPoint at =
                onNumbers
                    ? e.rowNumberPoint(5)
                    : e.view()->viewport()->mapTo(
                          e.editor.get(), e.view()->visualRect(e.model().cellIndex(5, 1)).center());
            QTest::mouseClick(e.window(), Qt::RightButton, {}, at);
            QMenu* menu = nullptr;
            QTRY_VERIFY((menu = e.editor->findChild<QMenu*>(QStringLiteral("contextMenu"))) &&
                        menu->isVisible());
            QStringList captions;
            for (QAction* action : menu->actions())
                if (!action->isSeparator()) captions.append(action->text());
            QVERIFY2(captions.contains(QStringLiteral("Undo typing in row 2")),
                     qPrintable(captions.join(u'|')));
            for (const char* caption :
                 {"Copy", "Paste", "Fill Down", "Fill Series", "Place at the Next Free Bytes",
                  "Find and Filter", "Move Rows Up", "Insert Row", "Keyboard"})
                QVERIFY2(captions.contains(QLatin1String(caption)), caption);
            if (onNumbers) QCOMPARE(e.view()->selectedGridRows(), QList<int>{5});
            menu->close();
            QTRY_VERIFY(!e.editor->findChild<QMenu*>(QStringLiteral("contextMenu")));
        }
    }

    // F1 shows every key of the editor in the user's language.
    void keyboardPage_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("undo");
        QTest::newRow("English") << "English"
                                 << "Undo";
        QTest::newRow("Deutsch") << "Deutsch"
                                 << "Rückgängig";
        QTest::newRow("Italiano") << "Italiano"
                                  << "Annulla";
    }
    void keyboardPage() {
        QFETCH(QString, language);
        QFETCH(QString, undo);
        Editor e;
        loadLanguageFile(e.state.texts, QStringLiteral(QS_TEST_DATA "/../../lang/") + language +
                                            QStringLiteral(".lng"));
        e.editor->applyTexts();
        QStringList rows;
        e.modal = [&](QDialog& page) {
            auto* keys = child<QTableWidget>(page, "keysTable");
            for (int r = 0; r < keys->rowCount(); ++r)
                rows.append(keys->item(r, 0)->text() + u'=' + keys->item(r, 1)->text());
            return int(QDialog::Accepted);
        };
        e.key(Qt::Key_F1);
        QCOMPARE(e.modalRuns, 1);
        QVERIFY2(
            rows.contains(QKeySequence(Qt::CTRL | Qt::Key_Z).toString(QKeySequence::NativeText) +
                          u'=' + undo),
            qPrintable(rows.join(u'\n')));
        QVERIFY(rows.size() >= 27);
        for (const QString& row : rows)
            QVERIFY2(!row.startsWith(u'=') && !row.endsWith(u'=') && !row.contains(u'\t'),
                     qPrintable(row));
    }

    // A rule picked on the byte map is selected in its table; Ctrl+L then places it.
    void placeARuleFromTheByteMap() {
        Editor e(6, 3);
        e.model().setCellText(5, 6, QStringLiteral("0")); // rule 5 onto rule 1's bytes
        auto* pages = child<QTabWidget>(*e.editor, "pages");
        pages->setCurrentIndex(2);
        auto* map = child<ByteMapView>(*e.editor, "byteMap");
        QApplication::processEvents();
        // Byte 1 is used by rules 1 and 5; its last stripe belongs to rule 5.
        const QRect byte = map->cellRect(ByteArea::Input, 1);
        map->parentWidget()->parentWidget()->setFocus();
        QTest::mouseClick(map, Qt::LeftButton, {}, QPoint(byte.right() - 2, byte.center().y()));
        QCOMPARE(pages->currentIndex(), 0);
        QCOMPARE(e.view()->selectedGridRows(), QList<int>{5});
        e.key(Qt::Key_L, Qt::ControlModifier);
        QCOMPARE(e.cell(5, 6), QStringLiteral("8")); // its own bytes 8-9 are free again
    }

    // The about box opens the same page, in the user's language.
    void keyboardPageFromTheAboutBox() {
        TextTable texts;
        texts.loadDefaults();
        loadLanguageFile(texts, QStringLiteral(QS_TEST_DATA "/../../lang/Deutsch.lng"));
        AboutBox about;
        about.applyTexts(texts);
        about.show();
        QVERIFY(QTest::qWaitForWindowExposed(&about));
        auto* button = child<QPushButton>(about, "keyboardButton");
        QCOMPARE(button->text(), QStringLiteral("Tastatur"));
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(about.keyboardPage() && about.keyboardPage()->isVisible());
        auto* keys = child<QTableWidget>(*about.keyboardPage(), "keysTable");
        QStringList actions;
        for (int r = 0; r < keys->rowCount(); ++r)
            actions.append(keys->item(r, 1)->text());
        QVERIFY2(actions.contains(QStringLiteral("Reihe ausfüllen")),
                 qPrintable(actions.join(u'|')));
        QVERIFY(actions.last().contains(QStringLiteral("rückgängig")));
        QCOMPARE(about.keyboardPage()->windowTitle(), QStringLiteral("Tasten der Editoren"));
    }

    // Ctrl+L with rules that cannot be placed names them; the others move.
    void placeNamesTheRulesThatDoNotFit() {
        Editor e(6, 3);
        e.model().setCellText(5, 5, QStringLiteral("300")); // longer than the input bytes
        e.model().setCellText(6, 5, QStringLiteral("x"));
        e.model().setCellText(4, 6, QStringLiteral("0")); // on rule 1's bytes
        e.clickRowNumber(4);
        e.clickRowNumber(6, Qt::ShiftModifier);
        e.key(Qt::Key_L, Qt::ControlModifier);
        QCOMPARE(e.dialogs.shown.last().kind, Kind::Findings);
        QCOMPARE(e.dialogs.shown.last().text,
                 QStringLiteral("2 of 3 rules could not be placed; they keep their Position:"));
        QCOMPARE(e.dialogs.shown.last().findings,
                 QStringList({QStringLiteral("row 5 (no run of free bytes is long enough)"),
                              QStringLiteral("row 6 (its Dimension is not a whole number of at "
                                             "least 1)")}));
        QCOMPARE(e.cell(4, 6), QStringLiteral("6")); // the first free bytes
        QCOMPARE(e.undoText(), QStringLiteral("Undo placing of 1 rule"));
    }

    // No edit of a full table drops a rule: Insert Row refuses when a rule would be pushed
    // past the last row, naming the row and the limit, and changes nothing; with room it
    // inserts as many rows as are selected.
    void editsOfAFullTable_data() {
        QTest::addColumn<int>("rules");
        QTest::addColumn<int>("firstRow");
        QTest::addColumn<int>("lastRow");
        QTest::addColumn<bool>("refused");
        QTest::newRow("1024 rules, one row") << 1024 << 1 << 1 << true;
        QTest::newRow("1024 rules, the last row") << 1024 << 1024 << 1024 << true;
        QTest::newRow("1022 rules, three rows") << 1022 << 5 << 7 << true;
        QTest::newRow("1022 rules, two rows") << 1022 << 5 << 6 << false;
        QTest::newRow("1023 rules, one row") << 1023 << 1 << 1 << false;
    }
    void editsOfAFullTable() {
        QFETCH(int, rules);
        QFETCH(int, firstRow);
        QFETCH(int, lastRow);
        QFETCH(bool, refused);
        Editor e(rules, 1);
        const QStringList first = e.row(firstRow);
        const QStringList lastRule = e.row(rules);
        const int history = e.editor->undoStack()->count();
        e.clickRowNumber(firstRow);
        e.clickRowNumber(lastRow, Qt::ShiftModifier);
        e.key(Qt::Key_Insert, Qt::ControlModifier);
        const int count = lastRow - firstRow + 1;
        if (refused) {
            QCOMPARE(e.dialogs.last(Kind::Error),
                     QStringLiteral("Row %1: the inserted rows would push rules past the last "
                                    "row (1024); nothing was inserted")
                         .arg(firstRow));
            QCOMPARE(e.editor->undoStack()->count(), history);
            QCOMPARE(e.row(firstRow), first);
            QCOMPARE(e.row(rules), lastRule);
            return;
        }
        QVERIFY(e.dialogs.shown.isEmpty());
        for (int r = firstRow; r < firstRow + count; ++r)
            QCOMPARE(e.cell(r, 1), QString());
        QCOMPARE(e.row(firstRow + count), first);
        QCOMPARE(e.row(rules + count), lastRule);
        e.key(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(readTopicFile(e.topicPath()).table.publish.size(), rules);
    }

    // Delete Row, Cut and Insert Row act on every selected row, whether whole rows or a range
    // of cells is selected; the question names the rows.
    void multiRowActions_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("wholeRows");
        for (const char* action : {"delete", "insert", "cut"}) {
            QTest::newRow(qPrintable(QStringLiteral("%1 rows").arg(QLatin1String(action))))
                << QString::fromLatin1(action) << true;
            QTest::newRow(qPrintable(QStringLiteral("%1 cells").arg(QLatin1String(action))))
                << QString::fromLatin1(action) << false;
        }
    }
    void multiRowActions() {
        QFETCH(QString, action);
        QFETCH(bool, wholeRows);
        Editor e(12, 3);
        QList<QStringList> before;
        for (int r = 1; r <= 12; ++r)
            before.append(e.row(r));
        if (wholeRows) {
            e.clickRowNumber(6);
            e.clickRowNumber(8, Qt::ShiftModifier);
        } else {
            e.clickCell(6, 1);
            e.clickCell(8, 3, Qt::ShiftModifier);
        }
        if (action == QLatin1String("delete")) {
            e.dialogs.answers = {Answer::Yes};
            e.key(Qt::Key_Delete, Qt::ControlModifier);
            QCOMPARE(e.dialogs.last(Kind::YesNo), QStringLiteral("Delete rows 6\u20138?"));
            QCOMPARE(e.row(6), before.at(8)); // rule 9
            QCOMPARE(e.row(9), before.at(11));
            QCOMPARE(e.cell(10, 1), QString());
            QCOMPARE(e.undoText(), QStringLiteral("Undo delete of 3 rows"));
        } else if (action == QLatin1String("insert")) {
            e.key(Qt::Key_Insert, Qt::ControlModifier);
            for (int r = 6; r <= 8; ++r)
                QCOMPARE(e.cell(r, 1), QString());
            QCOMPARE(e.row(9), before.at(5));
            QCOMPARE(e.row(15), before.at(11));
            QCOMPARE(e.undoText(), QStringLiteral("Undo insert of 3 rows"));
        } else {
            e.key(Qt::Key_X, Qt::ControlModifier);
            for (int r = 6; r <= 8; ++r)
                QCOMPARE(e.cell(r, 1), QString());
            QCOMPARE(e.row(9), before.at(8));
        }
        e.key(Qt::Key_Z, Qt::ControlModifier);
        for (int r = 1; r <= 12; ++r)
            QCOMPARE(e.row(r), before.at(r - 1));
    }

    // A dropped file's rules replace the table's (Yes) or follow them (No): the message counts
    // the file's rules either way.
    void droppedFileCountsItsRules_data() {
        QTest::addColumn<bool>("append");
        QTest::newRow("replace") << false;
        QTest::newRow("append") << true;
    }
    void droppedFileCountsItsRules() {
        QFETCH(bool, append);
        Editor e(30, 3);
        const QString csv = QDir(e.dir.path()).filePath(QStringLiteral("three.csv"));
        writeTestFile(csv, "Topic,QoS,DataType,Dimension,Position\r\nd/1,0,Int,1,0\r\n"
                           "d/2,0,Int,1,1\r\nd/3,0,Int,1,2\r\n");
        e.dialogs.answers = {append ? Answer::No : Answer::Yes};
        auto* data = new QMimeData;
        data->setUrls({QUrl::fromLocalFile(csv)});
        const QPoint at = e.view()->viewport()->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, data, Qt::LeftButton, {});
        QApplication::sendEvent(e.view()->viewport(), &enter);
        QDropEvent drop(at, Qt::CopyAction, data, Qt::LeftButton, {});
        QApplication::sendEvent(e.view()->viewport(), &drop);
        delete data;
        QCOMPARE(e.dialogs.last(Kind::Information),
                 QStringLiteral("3 rules imported. OK saves them, Cancel discards them."));
        QCOMPARE(e.cell(append ? 31 : 1, 1), QStringLiteral("d/1"));
    }

    // Ctrl+A, Ctrl+C copies the rules, not the empty rows after them; the title names the
    // configuration.
    void selectAllCopiesTheRules() {
        Editor e(33, 3);
        QVERIFY2(e.editor->windowTitle().endsWith(QStringLiteral(" \u2013 A")),
                 qPrintable(e.editor->windowTitle()));
        e.clickCell(2, 1);
        e.key(Qt::Key_A, Qt::ControlModifier);
        e.key(Qt::Key_C, Qt::ControlModifier);
        const QStringList lines =
            QGuiApplication::clipboard()->text().split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 1 + 33); // the names, then the rules
        QVERIFY(lines.last().startsWith(QStringLiteral("pub/33\t")));
    }

    // A fill under a filter fills the rows shown; when the filter ends, the rows it hid are
    // not selected.
    void filteredFillLeavesHiddenRowsOut() {
        Editor e(12, 3);
        e.key(Qt::Key_F, Qt::ControlModifier);
        e.type(QStringLiteral("pub/1"));
        QVERIFY(e.view()->isRowHidden(4));
        e.clickRowNumber(1);
        e.clickRowNumber(12, Qt::ShiftModifier);
        e.key(Qt::Key_D, Qt::ControlModifier);
        QCOMPARE(e.cell(12, 1), QStringLiteral("pub/1"));
        QCOMPARE(e.cell(5, 1), QStringLiteral("pub/5"));
        auto* filter = child<QLineEdit>(*e.editor, "filterEdit");
        QTest::mouseClick(filter, Qt::LeftButton);
        QTest::keyClick(filter, Qt::Key_Escape);
        QVERIFY(!e.view()->isRowHidden(4));
        QCOMPARE(e.view()->selectedGridRows(), (QList<int>{1, 10, 11, 12}));
        QVERIFY(e.editor->isVisible());
    }

    // Ctrl+A, Ctrl+L on a thousand rules that do not fit: the box sums them up and lists
    // each in a list that scrolls, and it fits the screen.
    void placeWarningOfAThousandRules() {
        Editor e(1024, 1);
        for (int r = 1; r <= 1024; ++r)
            e.model().setCellText(r, 6, QString());
        e.model().setCellText(1, 5, QStringLiteral("300"));
        e.clickCell(1, 1);
        e.key(Qt::Key_A, Qt::ControlModifier);
        e.key(Qt::Key_L, Qt::ControlModifier);
        QCOMPARE(e.dialogs.shown.last().kind, Kind::Findings);
        const QString summary = e.dialogs.shown.last().text;
        QVERIFY2(summary.contains(QStringLiteral(" of 1024 rules could not be placed")) ||
                     summary.contains(QStringLiteral(" of 1,024 rules could not be placed")),
                 qPrintable(summary));
        const QStringList findings = e.dialogs.shown.last().findings;
        QVERIFY(findings.size() > 900);
        QCOMPARE(findings.first(), QStringLiteral("row 1 (no run of free bytes is long enough)"));
    }

    // With QS_SHOTS set, pictures of the whole screen (run it on a real display with a
    // window manager to see the frames and menus): in each language the editor with its
    // context menu open, the filter on "byte 4", and the keyboard page.
    void screenshots() {
        const QString folder = qEnvironmentVariable("QS_SHOTS");
        if (folder.isEmpty()) QSKIP("QS_SHOTS names no folder");
        const QString scale = qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1"));
        const auto grab = [&](const QString& name) {
            QApplication::processEvents();
            QTest::qWait(300);
            QScreen* screen = QGuiApplication::primaryScreen();
            QVERIFY(screen->grabWindow(0).save(
                QDir(folder).filePath(QStringLiteral("%1-scale%2.png").arg(name, scale))));
        };
        for (const char* language : {"English", "Deutsch", "Italiano"}) {
            Editor e(40, 12);
            loadLanguageFile(e.state.texts, QStringLiteral(QS_TEST_DATA "/../../lang/") +
                                                QLatin1String(language) + QStringLiteral(".lng"));
            e.editor->applyTexts();
            e.templateDialog->applyTexts();
            e.clickRowNumber(3);
            e.clickRowNumber(6, Qt::ShiftModifier);
            e.key(Qt::Key_C, Qt::ControlModifier);
            e.clickRowNumber(20);
            e.key(Qt::Key_V, Qt::ControlModifier);
            const QPoint at = e.view()->viewport()->mapTo(
                e.editor.get(), e.view()->visualRect(e.model().cellIndex(8, 1)).center());
            QTest::mouseClick(e.window(), Qt::RightButton, {}, at);
            grab(QStringLiteral("editor-menu-%1").arg(QLatin1String(language)));
            if (auto* menu = e.editor->findChild<QMenu*>(QStringLiteral("contextMenu")))
                menu->close();
            e.key(Qt::Key_F, Qt::ControlModifier);
            e.type(QStringLiteral("byte 4"));
            grab(QStringLiteral("editor-filter-%1").arg(QLatin1String(language)));
            e.modal = [&](QDialog& page) {
                page.show();
                grab(QStringLiteral("editor-keys-%1").arg(QLatin1String(language)));
                return int(QDialog::Accepted);
            };
            e.key(Qt::Key_F1);
            e.modal = [&](QDialog& dialog) {
                dialog.show();
                grab(QStringLiteral("template-subscribe-%1").arg(QLatin1String(language)));
                return int(QDialog::Rejected);
            };
            e.key(Qt::Key_Escape);
            child<QTabWidget>(*e.editor, "pages")->setCurrentIndex(1);
            e.editor->editTemplateCell(e.view(TopicList::Subscribe), 2, 12);
        }
    }
};

QTEST_MAIN(TestTopicEditorCommands)
#include "test_topic_editor_commands.moc"
