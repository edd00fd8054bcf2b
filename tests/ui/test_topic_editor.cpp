// The MQTT topic editor and its template dialog: opening from the configuration files, the row
// commands on the active tab, the template dialog, the Enter jump and the column fit, and
// OK with its checks and its file.

#include "common/app_error.h"
#include "gui_fixture.h"
#include "params/comm_params_file.h"
#include "support/named_child.h"
#include "support/scripted_dialogs.h"
#include "support/test_support.h"
#include "support/topic_files.h"
#include "texts/text_table.h"
#include "topics/topic_file.h"
#include "topics/topic_table.h"
#include "ui/error_handler.h"
#include "ui/main_window/configurator.h"
#include "ui/topic_editor/topic_editor.h"
#include "ui/topic_editor/topic_grid_model.h"
#include "ui/topic_editor/topic_grid_view.h"
#include "ui/topic_editor/topic_template_dialog.h"
#include "ui/widgets/picture_button.h"
#include "workspace/app_state.h"
#include "workspace/configurations.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include <memory>

namespace {

using Kind = ScriptedDialogs::Kind;
using Answer = UserDialogs::Answer;

// Builds one XML attribute with its leading space, for example attr("Topic", "a<b") gives `
// Topic="a&lt;b"`; the value is HTML-escaped before UTF-8 encoding, so quotes, ampersands and
// angle brackets in a value cannot end the attribute or the tag early.
QByteArray attr(const char* name, const QString& value) {
    return QByteArray(" ") + name + "=\"" + value.toHtmlEscaped().toUtf8() + "\"";
}

// Publish rule i, valid for the checks, each carried field telling its row.
QByteArray publishRow(int i) {
    // The row number is built into the topic, IP address, input template and mnemonic, so after a
    // row moves its former number still shows which rule it was. Position is i % 200, so rule 1024
    // gets position 24 and positions repeat every 200 rules.
    const QString n = QString::number(i);
    return "<row" + attr("Topic", "pub/" + n) + attr("Retained", "Y") + attr("QoS", "1") +
           attr("DataType", "Int") + attr("Dimension", "2") +
           attr("Position", QString::number(i % 200)) + attr("IPAddress", "pip" + n) +
           attr("FormatHex", "Y") + attr("InputTemplate", "pin" + n) + attr("Template", "$VALUE$") +
           attr("OnChange", "Y") + attr("OnCMD", "N") + attr("OnTimer", "N") + attr("Time", "") +
           attr("Swap", "N") + attr("Swap_Word", "N") + attr("Mnemonic", "pm" + n) + "/>\n";
}

// Subscribe counterpart of publishRow: the topic, Retained, IP address, port, input template and
// mnemonic carry the number (rule 2 has port "sport2"), and the template is left empty.
QByteArray subscribeRow(int i) {
    const QString n = QString::number(i);
    return "<row" + attr("Topic", "sub/" + n) + attr("Retained", "sret" + n) + attr("QoS", "0") +
           attr("DataType", "Float") + attr("Dimension", "4") +
           attr("Position", QString::number(i % 200)) + attr("IPAddress", "sip" + n) +
           attr("Port", "sport" + n) + attr("EthType", "UDP") + attr("InputTemplate", "sin" + n) +
           attr("FormatHex", "Y") + attr("Template", "") + attr("Swap", "Y") +
           attr("Swap_Word", "N") + attr("Mnemonic", "sm" + n) + "/>\n";
}

// A file of `publish` and `subscribe` numbered rules.
QByteArray numberedRules(int publish, int subscribe, bool allowCrLf) {
    // Rules are numbered from 1, so a count of 0 gives an empty section; the CR/LF option goes to
    // topicOptions as "Y" or "N".
    QByteArray publishRows;
    for (int i = 1; i <= publish; ++i)
        publishRows += publishRow(i);
    QByteArray subscribeRows;
    for (int i = 1; i <= subscribe; ++i)
        subscribeRows += subscribeRow(i);
    return topicFile(publishRows, subscribeRows, topicOptions(allowCrLf ? "Y" : "N"));
}

// A program directory with the configurations "A" and "B", "A" open, and both dialogs
// created as at program start. Modal runs are answered by `modal`.
struct Editor {
    // Program directory for one test; QTemporaryDir deletes it when the Editor goes out of scope,
    // so no test sees another's files.
    QTemporaryDir dir;
    AppState state;
    // Records every message the editor shows and answers questions from its `answers` list; tests
    // read `shown`, `texts()` and `last()` to check what the user would have seen.
    ScriptedDialogs dialogs;
    // Declared before `editor` so it is built first and destroyed last, because the editor is
    // given this dialog when it is constructed.
    std::unique_ptr<TopicTemplateDialog> templateDialog;
    std::unique_ptr<TopicEditor> editor;
    // By default every modal run is closed as Cancel without blocking, so a test that does not
    // expect a dialog still finishes; `modalRuns` counts the runs either way.
    std::function<int(QDialog&)> modal = [](QDialog&) { return int(QDialog::Rejected); };
    int modalRuns = 0;

    // Order matters: the program directory is started up before the configurations are created,
    // and "A" is opened before the two dialogs are built, so both are built while "A" is the open
    // configuration.
    Editor() {
        state.startUp(dir.path());
        createConfiguration(state.workspace.configurationsDir, QStringLiteral("A"));
        createConfiguration(state.workspace.configurationsDir, QStringLiteral("B"));
        state.openConfiguration(QStringLiteral("A"));
        templateDialog = std::make_unique<TopicTemplateDialog>(state);
        editor = std::make_unique<TopicEditor>(state, dialogs, *templateDialog);
        // Replaces the real modal loop, which would block the test. The lambda captures `this` and
        // calls `modal` at run time, so a test may assign a new `modal` after construction and it
        // still takes effect.
        editor->runModal = [this](QDialog& d) {
            ++modalRuns;
            return modal(d);
        };
    }

    // Follows state.configurationDir, so after another configuration is opened this names that
    // configuration's file.
    QString topicPath() const {
        return QDir(state.configurationDir).filePath(QStringLiteral("MQTT_Set_Topic.xml"));
    }
    void writeTopics(const QByteArray& xml) { writeTestFile(topicPath(), xml); }

    // Opens the editor as the main window's step does, leaving it on screen.
    void open() {
        // prepareShowing loads the files before the window appears. The waits for exposure and
        // activation are needed because the key and mouse helpers send events to the window
        // handle, which must be active to pass them on. A failing QVERIFY here returns only from
        // open(), but the test is still marked failed.
        editor->prepareShowing();
        editor->show();
        QVERIFY(QTest::qWaitForWindowExposed(editor.get()));
        editor->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(editor.get()));
    }

    // References to the live models; they stay valid as long as the Editor exists.
    TopicGridModel& pub() const { return *editor->model(TopicList::Publish); }
    TopicGridModel& sub() const { return *editor->model(TopicList::Subscribe); }
    QString cell(TopicList list, int row, int column) const {
        return editor->model(list)->cellText(row, column);
    }
    // Tab 0 is the publish page and tab 1 the subscribe page.
    void selectTab(TopicList list) {
        child<QTabWidget>(*editor, "pages")->setCurrentIndex(list == TopicList::Publish ? 0 : 1);
    }
};

// Every data cell of a row, hidden ones included.
QStringList rowCells(const TopicGridModel& model, int row) {
    // Column 0 holds the row number and is skipped, so two rows compare equal when their data
    // match, whatever their numbers.
    QStringList cells;
    for (int c = 1; c < model.grid().columnCount(); ++c)
        cells.append(model.cellText(row, c));
    return cells;
}

// True only when every data cell, hidden ones included, is empty; the row number in column 0 is
// ignored.
bool rowIsEmpty(const TopicGridModel& model, int row) {
    for (const QString& cell : rowCells(model, row))
        if (!cell.isEmpty()) return false;
    return true;
}

// A double click as the window system delivers it: press, release, then a second press
// that the application turns into a double click.
void doubleClick(QWidget* widget, QPoint pos) {
    // The point is mapped into window coordinates and sent through the window handle rather than
    // to the widget, so the event goes through the application's normal dispatch, including any
    // open popup or mouse grab.
    QWidget* window = widget->window();
    QTest::mouseDClick(window->windowHandle(), Qt::LeftButton, {}, widget->mapTo(window, pos));
}

// Types as the keyboard does: each key goes to the window, which hands it to whatever has
// the focus at that moment (an editor opened by the first key takes the next ones).
void typeKeys(QWidget* inWindow, const QString& keys) {
    // Each character becomes its own key press; toLatin1 means only Latin-1 characters map onto
    // keys.
    for (QChar c : keys)
        QTest::keyClick(inWindow->window()->windowHandle(), c.toLatin1());
}

// Like typeKeys but for a named key; it goes to whatever widget holds the focus, not necessarily
// the grid.
void pressKey(QWidget* inWindow, Qt::Key key) {
    QTest::keyClick(inWindow->window()->windowHandle(), key);
}

// visualRect is in viewport coordinates and is only useful for a cell scrolled into view, so the
// tests call scrollTo before they click a cell far to the right or far down.
QPoint cellCentre(TopicGridView* view, int row, int column) {
    return view->visualRect(view->topicModel()->cellIndex(row, column)).center();
}

} // namespace

class TestTopicEditor : public QObject {
    Q_OBJECT
private slots:
    // Checks the fixed geometry, the titles and the column layout of a newly built editor, before
    // any file is loaded.
    void layoutAndTexts() {
        Editor e;
        TopicEditor& d = *e.editor;
        // Designed to show 20 rows (the screen may make it smaller, see test_screen_fit).
        QCOMPARE(d.width(), 1100);
        // Only a lower bound is checked for the height.
        QVERIFY(d.height() > 337);
        QVERIFY2(d.windowTitle().startsWith(QStringLiteral("Set MQTT Topics \u2013 ")),
                 qPrintable(d.windowTitle()));
        QCOMPARE(child<QTabWidget>(d, "pages")->tabText(0), QStringLiteral("MQTT Publish"));
        QCOMPARE(child<QTabWidget>(d, "pages")->tabText(1), QStringLiteral("MQTT Subscribe"));
        QCOMPARE(child<QPushButton>(d, "deleteRowButton")->toolTip(),
                 QStringLiteral("Delete the Selected Row in the table"));
        QCOMPARE(child<QCheckBox>(d, "allowLineBreaksCheckBox")->text(),
                 QStringLiteral("Allow CR and LF in Template"));

        // Publish: 1024 rule rows, 19 columns of which 7, 8, 9 and 15 are never shown.
        TopicGridView* pub = child<TopicGridView>(d, "publishGrid");
        QCOMPARE(e.pub().rowCount(), 1024);
        QCOMPARE(e.pub().columnCount(), 19);
        // Column 0 is hidden on both pages: the row numbers appear in the vertical header instead.
        for (int c : {0, 7, 8, 9, 15})
            QVERIFY2(pub->isColumnHidden(c), qPrintable(QString::number(c)));
        QCOMPARE(pub->columnWidth(1), 300);
        QCOMPARE(pub->columnWidth(10), 130);
        QCOMPARE(pub->columnWidth(18), 170);
        QCOMPARE(pub->cornerTitle(), QStringLiteral("N"));
        QCOMPARE(pub->verticalHeader()->width(), 40);
        // Model sections count from 0, while the grid rows that cellText and setCellText take
        // count from 1, so section 1023 is labelled "1024".
        QCOMPARE(e.pub().headerData(1024 - 1, Qt::Vertical, Qt::DisplayRole).toString(),
                 QStringLiteral("1024"));
        QCOMPARE(e.pub().headerData(4, Qt::Horizontal, Qt::DisplayRole).toString(),
                 QStringLiteral("Data Type"));
        QCOMPARE(e.pub().headerData(11, Qt::Horizontal, Qt::ToolTipRole).toString(),
                 e.state.texts.text(782));
        // Subscribe: 16 columns, 2 and 7 to 11 never shown.
        TopicGridView* sub = child<TopicGridView>(d, "subscribeGrid");
        QCOMPARE(e.sub().columnCount(), 16);
        for (int c : {0, 2, 7, 8, 9, 10, 11})
            QVERIFY(sub->isColumnHidden(c));
        QCOMPARE(sub->columnWidth(15), 220);
        QCOMPARE(e.sub().headerData(12, Qt::Horizontal, Qt::ToolTipRole).toString(),
                 QStringLiteral("Insert the Template"));

        // The row numbers and check boxes are no text editors.
        QVERIFY(!(e.pub().flags(e.pub().cellIndex(1, 0)) & Qt::ItemIsEditable));
        QVERIFY(!(e.pub().flags(e.pub().cellIndex(1, 2)) & Qt::ItemIsEditable));
        QVERIFY(e.pub().flags(e.pub().cellIndex(1, 1)) & Qt::ItemIsEditable);

        // A change of language reaches the titles, hints and the template dialog.
        e.state.texts.setText(715, QStringLiteral("Argomento"));
        e.state.texts.setText(719, QStringLiteral("Inserire il topic"));
        e.state.texts.setText(724, QStringLiteral("Nr"));
        e.state.texts.setText(1708, QStringLiteral("Annulla"));
        d.applyTexts();
        e.templateDialog->applyTexts();
        QCOMPARE(e.pub().headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(),
                 QStringLiteral("Argomento"));
        QCOMPARE(e.pub().headerData(1, Qt::Horizontal, Qt::ToolTipRole).toString(),
                 QStringLiteral("Inserire il topic"));
        QCOMPARE(sub->cornerTitle(), QStringLiteral("Nr"));
        QCOMPARE(child<QPushButton>(*e.templateDialog, "cancelButton")->text(),
                 QStringLiteral("Annulla"));
    }

    // First the editor is used on "A" with the box ticked, a subscribe row copied and the edits
    // cancelled. Reopening it on "B", which has no topic file, must reset the box, every cell, the
    // tab and the copy flags.
    void emptyConfigurationAfterOneWithTheBoxTicked() {
        Editor e;
        e.writeTopics(numberedRules(3, 2, true));
        e.open();
        QVERIFY(child<QCheckBox>(*e.editor, "allowLineBreaksCheckBox")->isChecked());
        QCOMPARE(e.cell(TopicList::Publish, 3, 1), QStringLiteral("pub/3"));
        QCOMPARE(e.cell(TopicList::Subscribe, 2, 8), QStringLiteral("sport2"));
        e.selectTab(TopicList::Subscribe);
        e.editor->copyRowClicked();
        QVERIFY(e.editor->subscribeRowCopied);
        e.editor->reject();

        e.state.openConfiguration(QStringLiteral("B"));
        QVERIFY(!QFileInfo::exists(e.topicPath()));
        e.open();
        QVERIFY(!child<QCheckBox>(*e.editor, "allowLineBreaksCheckBox")->isChecked());
        // All 1024 rows of both tables are checked, so rules left over from "A" anywhere in the
        // grid would be found.
        for (int row = 1; row <= 1024; ++row) {
            QVERIFY(rowIsEmpty(e.pub(), row));
            QVERIFY(rowIsEmpty(e.sub(), row));
        }
        QCOMPARE(e.cell(TopicList::Publish, 7, 0), QStringLiteral("7"));
        QCOMPARE(child<QTabWidget>(*e.editor, "pages")->currentIndex(), 0);
        QVERIFY(!e.editor->publishRowCopied && !e.editor->subscribeRowCopied);
        // The table read back equals a default-built TopicTable, and the missing file produces no
        // message.
        QCOMPARE(e.editor->topicTable(), TopicTable());
        QVERIFY(e.dialogs.shown.isEmpty());
    }

    // PROFINET_NB_IN holds a number and is taken as it is; PROFINET_NB_OUT holds a non-number, and
    // the output count comes out as 244 rather than zero or an error.
    void byteCountsComeFromParGen() {
        Editor e;
        writeTestFile(e.state.configurationFiles.parGen,
                      "<ParGen><PROFINET_NB_IN>32</PROFINET_NB_IN><PROFINET_NB_OUT>x</"
                      "PROFINET_NB_OUT></ParGen>");
        e.open();
        QCOMPARE(e.editor->bytes.inputBytes, 32);
        QCOMPARE(e.editor->bytes.outputBytes, 244);
    }

    // Both tables are full, so every row from 5 to 1024 has something to move.
    void deleteRowFiveMovesEveryLaterRowUp() {
        Editor e;
        e.writeTopics(numberedRules(1024, 1024, false));
        e.open();
        const TextGrid subscribeBefore = e.sub().grid();
        QStringList expected;
        // Snapshot of rows 6 to 1024 before the delete: expected[k] is the former row k + 6.
        for (int row = 6; row <= 1024; ++row)
            expected.append(rowCells(e.pub(), row).join(u'|'));

        // Any column of row 5 selects the row; the delete acts on the current row.
        child<TopicGridView>(*e.editor, "publishGrid")->setCurrentCell(5, 3);
        // The single Yes answers the confirmation question.
        e.dialogs.answers = {Answer::Yes};
        child<QPushButton>(*e.editor, "deleteRowButton")->click();

        QCOMPARE(e.dialogs.last(Kind::YesNo),
                 QStringLiteral("Are you sure to delete the Row number 5"));
        // Row 5 must now hold the former row 6 (expected[0]), up to row 1023, which holds the
        // former row 1024.
        for (int row = 5; row <= 1023; ++row)
            QCOMPARE(rowCells(e.pub(), row).join(u'|'), expected.at(row - 5));
        QCOMPARE(e.cell(TopicList::Publish, 5, 7), QStringLiteral("pip6")); // carried fields too
        QCOMPARE(e.cell(TopicList::Publish, 5, 9), QStringLiteral("pin6"));
        // The freed last row is blank, but it keeps its number 1024.
        QVERIFY(rowIsEmpty(e.pub(), 1024));
        QCOMPARE(e.cell(TopicList::Publish, 1024, 0), QStringLiteral("1024"));
        QCOMPARE(e.sub().grid(), subscribeBefore);
    }

    // A No answer must leave the publish grid unchanged and show only the question itself.
    void deleteAnsweredNoChangesNothing() {
        Editor e;
        e.writeTopics(numberedRules(10, 10, false));
        e.open();
        const TextGrid before = e.pub().grid();
        child<TopicGridView>(*e.editor, "publishGrid")->setCurrentCell(2, 1);
        e.dialogs.answers = {Answer::No};
        child<QPushButton>(*e.editor, "deleteRowButton")->click();
        QCOMPARE(e.dialogs.shown.size(), 1);
        QCOMPARE(e.pub().grid(), before);
    }

    // Subscribe has 1023 rules, so its last row is empty and an insertion at row 3 loses no rule;
    // publish is full and must stay untouched, which shows the command acts only on the active
    // tab.
    void insertRowActsOnTheSubscribeTab() {
        Editor e;
        e.writeTopics(numberedRules(1024, 1023, false));
        e.open();
        const TextGrid publishBefore = e.pub().grid();
        const QStringList row3 = rowCells(e.sub(), 3);
        const QStringList row1023 = rowCells(e.sub(), 1023);
        e.selectTab(TopicList::Subscribe);
        child<TopicGridView>(*e.editor, "subscribeGrid")->setCurrentCell(3, 5);
        child<QPushButton>(*e.editor, "insertRowButton")->click();

        // The inserted row is blank and rows 3 to 1023 have moved down by one, so the former row
        // 1023 now sits on row 1024.
        QVERIFY(rowIsEmpty(e.sub(), 3));
        QCOMPARE(rowCells(e.sub(), 4), row3);
        QCOMPARE(e.cell(TopicList::Subscribe, 4, 8), QStringLiteral("sport3"));
        QCOMPARE(rowCells(e.sub(), 1024), row1023); // the last rule is on the last row
        QCOMPARE(e.pub().grid(), publishBefore);
        QVERIFY(e.dialogs.shown.isEmpty());
    }

    // The copy fills the shared clipboard in state.window with the row's data cells, the same
    // cells rowCells returns, and sets only the publish copy flag.
    void copyAndPasteRowsWithinOneTable() {
        Editor e;
        e.writeTopics(numberedRules(4, 4, false));
        e.open();
        TopicEditor& d = *e.editor;
        child<TopicGridView>(d, "publishGrid")->setCurrentCell(2, 4);
        child<QPushButton>(d, "copyRowButton")->click();
        QVERIFY(d.publishRowCopied);
        QVERIFY(!d.subscribeRowCopied);
        QCOMPARE(e.state.window.rowClipboard, rowCells(e.pub(), 2));

        // An empty row takes the copy without a question, carried fields included.
        child<TopicGridView>(d, "publishGrid")->setCurrentCell(10, 1);
        child<QPushButton>(d, "pasteRowButton")->click();
        QVERIFY(e.dialogs.shown.isEmpty());
        QCOMPARE(rowCells(e.pub(), 10), rowCells(e.pub(), 2));

        // A used row asks first; No keeps it.
        child<TopicGridView>(d, "publishGrid")->setCurrentCell(4, 1);
        e.dialogs.answers = {Answer::No};
        child<QPushButton>(d, "pasteRowButton")->click();
        QCOMPARE(e.dialogs.last(Kind::YesNo), e.state.texts.text(1100));
        QCOMPARE(e.cell(TopicList::Publish, 4, 7), QStringLiteral("pip4"));
    }

    // Two ways a paste on the subscribe page must be refused: a row copied from publish, or a
    // clipboard already filled before this opening with no copy made since.
    void pasteRefusals_data() {
        QTest::addColumn<bool>("copyFirst");
        QTest::newRow("copied on publish, pasted on subscribe") << true;
        QTest::newRow("clipboard filled before this opening") << false;
    }
    void pasteRefusals() {
        QFETCH(bool, copyFirst);
        Editor e;
        e.writeTopics(numberedRules(4, 4, false));
        // Fifteen cells match the subscribe data columns (16 minus the number column), so in the
        // second case the refusal cannot come from a size mismatch, only from no subscribe copy
        // having been made in this opening.
        e.state.window.rowClipboard = QStringList(15, QStringLiteral("x")); // a subscribe-sized row
        e.open();
        if (copyFirst) {
            child<TopicGridView>(*e.editor, "publishGrid")->setCurrentCell(1, 1);
            child<QPushButton>(*e.editor, "copyRowButton")->click();
        }
        e.selectTab(TopicList::Subscribe);
        child<TopicGridView>(*e.editor, "subscribeGrid")->setCurrentCell(6, 1);
        const TextGrid before = e.sub().grid();
        const QStringList clipboard = e.state.window.rowClipboard;
        // In both cases the only message is an error, and neither the grid nor the clipboard
        // changes.
        child<QPushButton>(*e.editor, "pasteRowButton")->click();
        QCOMPARE(e.dialogs.texts(), QStringList{e.state.texts.text(1102)});
        QCOMPARE(e.dialogs.shown.first().kind, Kind::Error);
        QCOMPARE(e.sub().grid(), before);
        QCOMPARE(e.state.window.rowClipboard, clipboard);
    }

    // `original` is put in the cell, `typed` replaces the dialog's text, and `stored` is what the
    // cell must then hold. A cell without a line break gets CR LF for a typed line break, while a
    // cell whose own break is a bare LF keeps LF breaks.
    void templateDialog_data() {
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("original");
        QTest::addColumn<QString>("stored");
        QTest::newRow("OK, two lines") << int(QDialog::Accepted) << "{\"v\":\n$VALUE$}"
                                       << "$VALUE$"
                                       << "{\"v\":\r\n$VALUE$}";
        QTest::newRow("OK keeps the cell's own line break") << int(QDialog::Accepted) << "a\nb\nc"
                                                            << "x\ny"
                                                            << "a\nb\nc";
        QTest::newRow("Cancel") << int(QDialog::Rejected) << "changed\ntext"
                                << "$VALUE$"
                                << "$VALUE$";
    }
    // The dialog is opened by calling editTemplateCell directly on publish row 3, column 10, the
    // publish template column.
    void templateDialog() {
        QFETCH(int, result);
        QFETCH(QString, typed);
        QFETCH(QString, original);
        QFETCH(QString, stored);
        Editor e;
        e.open();
        e.pub().setCellText(3, 10, original);
        QString shownText;
        // The scripted run records what the dialog showed, replaces the text with `typed` and ends
        // with the row's result, without any real window.
        e.modal = [&](QDialog& d) {
            auto& t = dynamic_cast<TopicTemplateDialog&>(d);
            shownText = child<QPlainTextEdit>(t, "templateEdit")->toPlainText();
            child<QPlainTextEdit>(t, "templateEdit")->setPlainText(typed);
            return result;
        };
        e.editor->editTemplateCell(child<TopicGridView>(*e.editor, "publishGrid"), 3, 10);
        QCOMPARE(e.modalRuns, 1);
        // The dialog shows CR LF as a plain LF; stored text is compared separately.
        QCOMPARE(shownText,
                 QString(original).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        QCOMPARE(e.cell(TopicList::Publish, 3, 10), stored);
        QCOMPARE(e.templateDialog->windowTitle(), QStringLiteral("Set Template"));
        // For a publish template the keyword legend has one row, and its meaning column cannot be
        // edited.
        QCOMPARE(child<QTableWidget>(*e.templateDialog, "keywordsGrid")->rowCount(), 1);
        QVERIFY(!(child<QTableWidget>(*e.templateDialog, "keywordsGrid")->item(0, 1)->flags() &
                  Qt::ItemIsEditable));
    }

    // OK without an edit gives back exactly what went in: a no-break space once became a
    // space and a line separator a CR LF.
    void templateDialogOkWithoutEditKeepsTheText() {
        // The text mixes a no-break space, a line separator, CR LF, a tab and a trailing space; OK
        // without any edit must give the cell back exactly this string.
        Editor e;
        e.open();
        const QString original = QStringLiteral("a\u00A0b\u2028c\r\nd\te ");
        e.pub().setCellText(3, 10, original);
        // The dialog is shown and its OK button really clicked, so its own accept path runs; the
        // result it then holds is returned as the modal result.
        e.modal = [](QDialog& d) {
            auto& t = dynamic_cast<TopicTemplateDialog&>(d);
            t.show();
            QTest::mouseClick(child<QPushButton>(t, "okButton"), Qt::LeftButton);
            return t.result();
        };
        // Opening happens through a real double click on the cell, the same way a user opens it,
        // rather than through editTemplateCell.
        child<TopicGridView>(*e.editor, "publishGrid")->scrollTo(e.pub().cellIndex(3, 10));
        doubleClick(child<TopicGridView>(*e.editor, "publishGrid")->viewport(),
                    cellCentre(child<TopicGridView>(*e.editor, "publishGrid"), 3, 10));
        QCOMPARE(e.modalRuns, 1);
        QCOMPARE(e.cell(TopicList::Publish, 3, 10), original);
    }

    // With "Allow CR and LF in Template" off, Enter in the template dialog once made a line
    // break that the compile dropped without a word: now it makes none and a note says so.
    // Subscribe templates keep their line breaks whatever the option: Enter makes one there
    // and no note speaks of the compile removing it.
    void enterInTheTemplateDialogFollowsTheOption_data() {
        // With the option off, a publish template stores "ab" because Return adds no break; every
        // other case stores "a\r\nb".
        QTest::addColumn<bool>("allowed");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("subscribe");
        QTest::newRow("option off") << false << "ab" << false;
        QTest::newRow("option on") << true << "a\r\nb" << false;
        QTest::newRow("subscribe, option off") << false << "a\r\nb" << true;
        QTest::newRow("subscribe, option on") << true << "a\r\nb" << true;
    }
    void enterInTheTemplateDialogFollowsTheOption() {
        QFETCH(bool, allowed);
        QFETCH(QString, stored);
        QFETCH(bool, subscribe);
        const TopicList list = subscribe ? TopicList::Subscribe : TopicList::Publish;
        // The template column differs between the two lists, so it is looked up for the list under
        // test.
        const int column = templateColumn(list);
        Editor e;
        e.open();
        // The box is ticked by a mouse click, as a user would do, and the next line confirms the
        // click took effect.
        if (allowed)
            QTest::mouseClick(child<QCheckBox>(*e.editor, "allowLineBreaksCheckBox"),
                              Qt::LeftButton);
        QCOMPARE(child<QCheckBox>(*e.editor, "allowLineBreaksCheckBox")->isChecked(), allowed);
        bool noteShown = false;
        bool noteAtFirst = true;
        // Types "a", Return and "b" into the template dialog, noting the note's visibility before
        // and after Return, then presses OK.
        e.modal = [&](QDialog& d) {
            auto& t = dynamic_cast<TopicTemplateDialog&>(d);
            t.show();
            QTest::keyClick(child<QPlainTextEdit>(t, "templateEdit"), Qt::Key_A);
            noteAtFirst = child<QLabel>(t, "noLineBreaksNote")->isVisible();
            QTest::keyClick(child<QPlainTextEdit>(t, "templateEdit"), Qt::Key_Return);
            noteShown = child<QLabel>(t, "noLineBreaksNote")->isVisible();
            QTest::keyClick(child<QPlainTextEdit>(t, "templateEdit"), Qt::Key_B);
            QTest::mouseClick(child<QPushButton>(t, "okButton"), Qt::LeftButton);
            return t.result();
        };
        e.selectTab(list);
        TopicGridView* pub = e.editor->table(list);
        pub->scrollTo(e.editor->model(list)->cellIndex(1, column));
        doubleClick(pub->viewport(), cellCentre(pub, 1, column));
        QCOMPARE(e.modalRuns, 1);
        QVERIFY(!noteAtFirst);
        // The note appears only for a publish template with the option off, and it is hidden
        // before any Return.
        QCOMPARE(noteShown, !allowed && !subscribe);
        QCOMPARE(e.cell(list, 1, column), stored);
        // The label's text comes from the text table even when it is not shown, so it is checked
        // in both lists whenever the option is off.
        if (!allowed)
            QCOMPARE(child<QLabel>(*e.templateDialog, "noLineBreaksNote")->text(),
                     e.state.texts.text(2001));
    }

    // The legend lists the keywords a template may hold, in the user's language: "$VALUE$"
    // for both lists, the bit fields for subscribe templates. It was one empty row.
    void templateKeywordsInEveryLanguage_data() {
        // Three languages times two lists give six rows, named for example "Deutsch subscribe".
        QTest::addColumn<QString>("language");
        QTest::addColumn<bool>("subscribe");
        for (const char* language : {"English", "Deutsch", "Italiano"})
            for (const bool subscribe : {false, true})
                QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(
                    QLatin1String(language),
                    subscribe ? QStringLiteral("subscribe") : QStringLiteral("publish"))))
                    << QString::fromLatin1(language) << subscribe;
    }
    void templateKeywordsInEveryLanguage() {
        QFETCH(QString, language);
        QFETCH(bool, subscribe);
        Editor e;
        // The language file is loaded from the repository's lang folder relative to QS_TEST_DATA;
        // applyTexts is called before open so the dialog already carries that language.
        loadLanguageFile(e.state.texts, QStringLiteral(QS_TEST_DATA "/../../lang/") + language +
                                            QStringLiteral(".lng"));
        e.templateDialog->applyTexts();
        e.open();
        const TopicList list = subscribe ? TopicList::Subscribe : TopicList::Publish;
        QStringList keywords;
        QStringList meanings;
        QString caption;
        bool editable = false;
        // The scripted run only reads the legend's caption, keywords and meanings, notes whether
        // any meaning cell is editable, and cancels.
        e.modal = [&](QDialog& d) {
            auto* grid = child<QTableWidget>(d, "keywordsGrid");
            caption = child<QLabel>(d, "keywordsLabel")->text();
            for (int row = 0; row < grid->rowCount(); ++row) {
                keywords.append(grid->item(row, 0)->text());
                meanings.append(grid->item(row, 1)->text());
                editable = editable || (grid->item(row, 1)->flags() & Qt::ItemIsEditable);
            }
            return int(QDialog::Rejected);
        };
        e.selectTab(list);
        TopicGridView* view = e.editor->table(list);
        view->scrollTo(e.editor->model(list)->cellIndex(2, templateColumn(list)));
        doubleClick(view->viewport(), cellCentre(view, 2, templateColumn(list)));
        QCOMPARE(e.modalRuns, 1);
        QCOMPARE(caption, e.state.texts.text(1704));
        QVERIFY(!editable);
        // Publish lists only "$VALUE$"; subscribe lists it plus one keyword starting with '@'.
        QCOMPARE(keywords.size(), subscribe ? 2 : 1);
        QCOMPARE(keywords.first(), QStringLiteral("$VALUE$"));
        if (subscribe) QVERIFY(keywords.at(1).startsWith(u'@'));
        for (const QString& meaning : meanings)
            QVERIFY2(meaning.trimmed().size() > 20, qPrintable(meaning));
        // A translated first meaning must differ from the English default text, which proves the
        // loaded language reached the legend rather than the built-in English.
        if (language != QLatin1String("English"))
            QVERIFY(meanings.first() != TextTable::englishDefaults().at(6200));
    }

    // On the subscribe page column 12 is the template column and column 1 the topic.
    void doubleClickOpensTheTemplateDialogOnlyOnTemplateCells() {
        Editor e;
        e.open();
        QString shownText;
        e.modal = [&](QDialog& d) {
            shownText = child<QPlainTextEdit>(d, "templateEdit")->toPlainText();
            return int(QDialog::Rejected);
        };
        e.selectTab(TopicList::Subscribe);
        TopicGridView* sub = child<TopicGridView>(*e.editor, "subscribeGrid");
        e.sub().setCellText(2, 12, QStringLiteral("@1@$VALUE$"));
        sub->scrollTo(e.sub().cellIndex(2, 12));
        doubleClick(sub->viewport(), cellCentre(sub, 2, 12));
        // The template cell opens the dialog once, with the cell's text, and no inline editor is
        // left on the cell.
        QCOMPARE(e.modalRuns, 1);
        QCOMPARE(shownText, QStringLiteral("@1@$VALUE$"));
        QVERIFY(!sub->isEditing()); // no cell editor on top of it

        sub->scrollTo(e.sub().cellIndex(2, 1));
        // A double click on the topic cell opens its inline editor; modalRuns stays at 1, so no
        // second dialog was opened.
        doubleClick(sub->viewport(), cellCentre(sub, 2, 1));
        QCOMPARE(e.modalRuns, 1);
        QVERIFY(sub->isEditing()); // its own text editor
    }

    void doubleClickOnATitleFitsTheColumn_data() {
        QTest::addColumn<bool>("autoSize");
        QTest::addColumn<bool>("onDivider");
        QTest::newRow("title, option on") << true << false;
        QTest::newRow("title, option off") << false << false;
        QTest::newRow("divider, option on") << true << true;
        QTest::newRow("divider, option off") << false << true;
    }
    // Double clicks the title of column 18, either in its middle or one pixel inside its right
    // divider, with the column-fit setting on or off.
    void doubleClickOnATitleFitsTheColumn() {
        QFETCH(bool, autoSize);
        QFETCH(bool, onDivider);
        Editor e;
        e.state.settings.doubleClickAutoSize = autoSize;
        e.open();
        TopicGridView* pub = child<TopicGridView>(*e.editor, "publishGrid");
        // The widest text lies far below the visible rows.
        const QString wide(60, u'W');
        // Row 900 is far below the visible rows, so the fit must measure every row and not only
        // the visible ones.
        e.pub().setCellText(900, 18, wide);
        QHeaderView* titles = pub->horizontalHeader();
        pub->setCurrentCell(1, 10); // a template cell is current: still no dialog
        pub->scrollTo(e.pub().cellIndex(1, 18));
        const int before = pub->columnWidth(18);
        // before - 1 lands on the last pixel of the section, next to its divider; before / 2 lands
        // in its middle.
        const int x = titles->sectionViewportPosition(18) + (onDivider ? before - 1 : before / 2);
        doubleClick(titles->viewport(), QPoint(x, titles->height() / 2));
        // With the fit on, the column must at least be wide enough for the 60 "W"s; with it off,
        // the width must not change.
        if (autoSize)
            QVERIFY(pub->columnWidth(18) >= pub->fontMetrics().horizontalAdvance(wide));
        else
            QCOMPARE(pub->columnWidth(18), before);
        QCOMPARE(e.modalRuns, 0);

        // A double click on a data cell fits nothing.
        const int width1 = pub->columnWidth(1);
        e.pub().setCellText(1, 1, QString(80, u'W'));
        pub->scrollTo(e.pub().cellIndex(1, 1));
        doubleClick(pub->viewport(), cellCentre(pub, 1, 1));
        QCOMPARE(pub->columnWidth(1), width1);
    }

    // From column 6 the next shown column is 10, since 7 to 9 are hidden. From column 18, the
    // last, Enter goes to column 1 of the next row, and from row 1024 back to row 1. With the
    // setting off, the current cell does not move.
    void enterMovesToTheNextShownCell_data() {
        QTest::addColumn<bool>("jump");
        QTest::addColumn<int>("fromRow");
        QTest::addColumn<int>("fromColumn");
        QTest::addColumn<int>("toRow");
        QTest::addColumn<int>("toColumn");
        QTest::newRow("over the hidden columns") << true << 4 << 6 << 4 << 10;
        QTest::newRow("last column to the next row") << true << 4 << 18 << 5 << 1;
        QTest::newRow("last cell to row 1") << true << 1024 << 18 << 1 << 1;
        QTest::newRow("option off") << false << 4 << 6 << 4 << 6;
    }
    void enterMovesToTheNextShownCell() {
        QFETCH(bool, jump);
        QFETCH(int, fromRow);
        QFETCH(int, fromColumn);
        QFETCH(int, toRow);
        QFETCH(int, toColumn);
        Editor e;
        e.state.settings.enableJumpFieldTables = jump;
        e.open();
        TopicGridView* pub = child<TopicGridView>(*e.editor, "publishGrid");
        pub->setFocus();
        pub->setCurrentCell(fromRow, fromColumn);
        QTest::keyClick(pub, Qt::Key_Return);
        QCOMPARE(pub->currentGridRow(), toRow);
        QCOMPARE(pub->currentGridColumn(), toColumn);
        // Enter is used by the grid, so the dialog must still be open.
        QVERIFY(e.editor->isVisible()); // Enter never presses OK
    }

    // The first key opens the topic editor with "a" already in it; the rest go to whatever holds
    // the focus, which is that editor.
    void enterInAnOpenEditorCommitsAndMoves() {
        Editor e;
        e.state.settings.enableJumpFieldTables = true;
        e.open();
        TopicGridView* pub = child<TopicGridView>(*e.editor, "publishGrid");
        pub->setFocus();
        pub->setCurrentCell(2, 1);
        QTest::keyClick(pub, Qt::Key_A); // typing opens the cell's editor
        QVERIFY(pub->isEditing());
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("/b"));
        // Return commits "a/b" and moves one shown column to the right, column 2, on the same row.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(e.cell(TopicList::Publish, 2, 1), QStringLiteral("a/b"));
        QCOMPARE(pub->currentGridColumn(), 2);
        QCOMPARE(pub->currentGridRow(), 2);
    }

    // A click on the already selected cell, then typing at once: the editor that the click
    // opens after the double-click time once put the old text back over the keys typed
    // meanwhile ("abcdefghij" became "fghij").
    void typingRightAfterAClickOnTheSelectedCellLosesNothing_data() {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::newRow("topic") << 1 << "abcde"
                               << "fghij";
        QTest::newRow("topic, path") << 1 << "plant/line"
                                     << "7/setpoint";
        QTest::newRow("dimension") << 5 << "12"
                                   << "34";
        QTest::newRow("template") << 10 << "T=$VAL"
                                  << "UE$";
    }
    void typingRightAfterAClickOnTheSelectedCellLosesNothing() {
        QFETCH(int, column);
        QFETCH(QString, before);
        QFETCH(QString, after);
        Editor e;
        e.open();
        TopicGridView* pub = child<TopicGridView>(*e.editor, "publishGrid");
        pub->setFocus();
        pub->setCurrentCell(3, column);
        // The cell is current before the click, so the click lands on the already selected cell.
        QTest::mouseClick(pub->viewport(), Qt::LeftButton, {}, cellCentre(pub, 3, column));
        typeKeys(pub, before);
        // The click's own editor would open now.
        QTest::qWait(QApplication::doubleClickInterval() + 100);
        typeKeys(pub, after);
        // Tab commits the editor, so the cell can be read from the model.
        pressKey(pub, Qt::Key_Tab);
        QCOMPARE(e.cell(TopicList::Publish, 3, column), before + after);
    }

    // Tab and Shift+Tab walk every shown column, whatever its kind, with an editor open or
    // not; the open list of a drop-down cell once kept Tab to itself.
    void tabWalksEveryColumnKind() {
        Editor e;
        e.open();
        TopicGridView* pub = child<TopicGridView>(*e.editor, "publishGrid");
        // Builds the list of shown publish columns from 1 to the last visible one, leaving out the
        // hidden ones.
        QList<int> shown;
        for (int c = 1; c <= lastVisibleTopicColumn(TopicList::Publish); ++c)
            if (!hiddenTopicColumns(TopicList::Publish).contains(c)) shown.append(c);
        pub->setFocus();
        pub->setCurrentCell(2, 1);
        // The "t" opens an editor in column 1, so the first Tab has to leave a live editor.
        typeKeys(pub, QStringLiteral("t")); // an open editor in the first cell
        // Each Tab must reach the next shown column on the same row; processEvents lets a
        // drop-down that opens its list on arrival do so before the next key.
        for (qsizetype i = 1; i < shown.size(); ++i) {
            pressKey(pub, Qt::Key_Tab);
            QApplication::processEvents(); // a drop-down opens its list at once
            QCOMPARE(pub->currentGridColumn(), shown[i]);
            QCOMPARE(pub->currentGridRow(), 2);
        }
        // Shift+Tab goes back from the second-to-last shown column to the first one, passing every
        // shown column again.
        for (qsizetype i = shown.size() - 2; i >= 0; --i) {
            QTest::keyClick(pub->window()->windowHandle(), Qt::Key_Backtab, Qt::ShiftModifier);
            QApplication::processEvents();
            QCOMPARE(pub->currentGridColumn(), shown[i]);
        }
        // The "t" was committed when Tab left column 1, and Tab never closed the dialog.
        QCOMPARE(e.cell(TopicList::Publish, 2, 1), QStringLiteral("t"));
        QVERIFY(e.editor->isVisible());
    }

    // One click on the drop-down cell that is already current opens its list.
    void aCurrentDropDownOpensWithOneClick() {
        Editor e;
        e.open();
        TopicGridView* pub = child<TopicGridView>(*e.editor, "publishGrid");
        pub->setFocus();
        // Column 4 is made current before the click, so one click on it must be enough to open its
        // list.
        pub->setCurrentCell(2, 4);
        QTest::mouseClick(pub->viewport(), Qt::LeftButton, {}, cellCentre(pub, 2, 4));
        // QTRY_VERIFY polls until the list is visible or the default timeout runs out, since the
        // list opens after the click, not during it.
        QTRY_VERIFY(pub->findChild<QComboBox*>() &&
                    pub->findChild<QComboBox*>()->view()->isVisible());
    }

    // Type a topic, Tab: the list of the next cell opens by itself; a key highlights an
    // entry. Whatever takes the focus away then keeps that entry (once only a choice made
    // with Enter or a click was stored, and QoS was saved empty); Escape closes the list and
    // keeps the cell as it was.
    void aHighlightedChoiceIsKeptWhenTheFocusLeaves_data() {
        QTest::addColumn<bool>("subscribe");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("key");
        // How the focus leaves the open list: Tab, Shift+Tab, a click in the grid, a click through
        // the window, Enter, or Escape.
        QTest::addColumn<QString>("leave"); // tab, backtab, click, enter, escape
        QTest::addColumn<QString>("expected");
        QTest::newRow("subscribe QoS, Tab") << true << 3 << "1"
                                            << "tab"
                                            << "1";
        QTest::newRow("subscribe data type, Tab") << true << 4 << "F"
                                                  << "tab"
                                                  << "Float";
        QTest::newRow("publish QoS, Shift+Tab") << false << 3 << "2"
                                                << "backtab"
                                                << "2";
        QTest::newRow("publish data type, click elsewhere") << false << 4 << "B"
                                                            << "click"
                                                            << "Base64";
        QTest::newRow("subscribe data type, click through the window") << true << 4 << "S"
                                                                       << "window click"
                                                                       << "SInt";
        QTest::newRow("subscribe QoS, Enter") << true << 3 << "2"
                                              << "enter"
                                              << "2";
        QTest::newRow("publish data type, Escape") << false << 4 << "F"
                                                   << "escape"
                                                   << "";
    }
    void aHighlightedChoiceIsKeptWhenTheFocusLeaves() {
        QFETCH(bool, subscribe);
        QFETCH(int, column);
        QFETCH(QString, key);
        QFETCH(QString, leave);
        QFETCH(QString, expected);
        // Any Qt warning mentioning commitData or closeEditor fails the test, so an editor that is
        // committed or closed twice, or after it has gone, is caught.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("commitData|closeEditor")));
        Editor e;
        const TopicList list = subscribe ? TopicList::Subscribe : TopicList::Publish;
        e.open();
        e.selectTab(list);
        TopicGridView* view = e.editor->table(list);
        view->setFocus();
        view->setCurrentCell(2, 1);
        // The topic "x" is typed first; Tab then walks right until the list column becomes
        // current.
        typeKeys(view, QStringLiteral("x")); // the topic, then Tab on to the list
        while (view->currentGridColumn() < column) {
            pressKey(view, Qt::Key_Tab);
            QApplication::processEvents();
        }
        // From a check box cell Tab only selects the list; a click opens it.
        if (!view->isEditing())
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cellCentre(view, 2, column));
        QTRY_VERIFY(view->findChild<QComboBox*>() &&
                    view->findChild<QComboBox*>()->view()->isVisible());
        QCOMPARE(view->currentGridColumn(), column);
        // The key only highlights an entry in the open list; what ends up stored depends on how
        // the focus leaves.
        typeKeys(view, key);
        if (leave == QLatin1String("tab")) {
            pressKey(view, Qt::Key_Tab);
        } else if (leave == QLatin1String("backtab")) {
            QTest::keyClick(view->window()->windowHandle(), Qt::Key_Backtab, Qt::ShiftModifier);
        } else if (leave == QLatin1String("enter")) {
            pressKey(view, Qt::Key_Return);
        } else if (leave == QLatin1String("escape")) {
            pressKey(view, Qt::Key_Escape);
            QTRY_VERIFY(!view->findChild<QComboBox*>() ||
                        !view->findChild<QComboBox*>()->view()->isVisible());
            QVERIFY(e.editor->isVisible());
        } else if (leave == QLatin1String("window click")) {
            // As the window system delivers it: the open list closes first.
            QWidget* window = view->window();
            // The first click, on row 5, goes to the window as a real click would, while the list
            // is still open; processEvents lets the list close before the second click on row 6.
            QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {},
                              view->viewport()->mapTo(window, cellCentre(view, 5, 1)));
            QApplication::processEvents();
            QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {},
                              view->viewport()->mapTo(window, cellCentre(view, 6, 1)));
        } else {
            // Two clicks straight on the grid's viewport, on rows 5 and 6, take the focus from the
            // list.
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cellCentre(view, 5, 1));
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cellCentre(view, 6, 1));
        }
        QApplication::processEvents();
        // Whichever way the focus left, the highlighted entry is stored (or nothing, for Escape),
        // and the topic typed first is still "x".
        QCOMPARE(e.cell(list, 2, column), expected);
        QCOMPARE(e.cell(list, 2, 1), QStringLiteral("x"));
    }

    // "St" typed into a selected Data Type cell: the first key opens the editor, the list
    // opens before the second key arrives; both keys together choose "String" (it once
    // became "SInt"). Text cells keep every key anyway.
    void fastKeysIntoADropDownCellAreKept_data() {
        // With "S" then "t" the result is "String" whether or not the list opened between the
        // keys; "Si" gives "SInt"; a second key that matches nothing, "q" after "F", leaves
        // "Float".
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("then");
        QTest::addColumn<bool>("listOpensBetween");
        QTest::addColumn<QString>("expected");
        QTest::newRow("St, list opens between") << "S"
                                                << "t" << true << "String";
        QTest::newRow("St, at once") << "S"
                                     << "t" << false << "String";
        QTest::newRow("Si, list opens between") << "S"
                                                << "i" << true << "SInt";
        QTest::newRow("a key that matches nothing") << "F"
                                                    << "q" << true << "Float";
    }
    void fastKeysIntoADropDownCellAreKept() {
        QFETCH(QString, first);
        QFETCH(QString, then);
        QFETCH(bool, listOpensBetween);
        QFETCH(QString, expected);
        Editor e;
        e.open();
        TopicGridView* pub = child<TopicGridView>(*e.editor, "publishGrid");
        pub->setFocus();
        // Row 3, column 4 is the publish Data Type cell, made current without an editor so the
        // first key has to open one.
        pub->setCurrentCell(3, 4);
        typeKeys(pub, first);
        if (listOpensBetween)
            QTRY_VERIFY(pub->findChild<QComboBox*>() &&
                        pub->findChild<QComboBox*>()->view()->isVisible());
        typeKeys(pub, then);
        // Tab commits the choice; processEvents lets the commit finish before the cell is read.
        pressKey(pub, Qt::Key_Tab);
        QApplication::processEvents();
        QCOMPARE(e.cell(TopicList::Publish, 3, 4), expected);
    }

    // Delete and Backspace clear a drop-down cell, with its list shown or not.
    void deleteAndBackspaceClearADropDownCell_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("listOpen");
        QTest::newRow("Delete") << int(Qt::Key_Delete) << false;
        QTest::newRow("Backspace") << int(Qt::Key_Backspace) << false;
        QTest::newRow("Delete, list open") << int(Qt::Key_Delete) << true;
        QTest::newRow("Backspace, list open") << int(Qt::Key_Backspace) << true;
    }
    // Rule 2 of the written file has data type "Int" and QoS "1", so there is something to clear
    // and a neighbour to check.
    void deleteAndBackspaceClearADropDownCell() {
        QFETCH(int, key);
        QFETCH(bool, listOpen);
        Editor e;
        e.writeTopics(numberedRules(3, 0, false));
        e.open();
        TopicGridView* pub = child<TopicGridView>(*e.editor, "publishGrid");
        pub->setFocus();
        pub->setCurrentCell(2, 4);
        QCOMPARE(e.cell(TopicList::Publish, 2, 4), QStringLiteral("Int"));
        if (listOpen) {
            QTest::mouseClick(pub->viewport(), Qt::LeftButton, {}, cellCentre(pub, 2, 4));
            QTRY_VERIFY(pub->findChild<QComboBox*>() &&
                        pub->findChild<QComboBox*>()->view()->isVisible());
        }
        // The key goes to whatever has the focus: the grid, or the open list when listOpen is
        // true.
        pressKey(pub, Qt::Key(key));
        QApplication::processEvents();
        // The cell is empty afterwards, no editor is left open, and QoS in column 3 is untouched.
        QCOMPARE(e.cell(TopicList::Publish, 2, 4), QString());
        QVERIFY(!pub->isEditing());
        QCOMPARE(e.cell(TopicList::Publish, 2, 3), QStringLiteral("1")); // only that cell
        QVERIFY(e.editor->isVisible());
    }

    // F2 and typing start editing as in any spreadsheet.
    void f2AndTypingStartEditing() {
        Editor e;
        e.open();
        TopicGridView* pub = child<TopicGridView>(*e.editor, "publishGrid");
        e.pub().setCellText(2, 1, QStringLiteral("plant"));
        pub->setFocus();
        pub->setCurrentCell(2, 1);
        pressKey(pub, Qt::Key_F2);
        QVERIFY(pub->isEditing());
        pressKey(pub, Qt::Key_End);
        typeKeys(pub, QStringLiteral("/a"));
        pressKey(pub, Qt::Key_Return);
        QCOMPARE(e.cell(TopicList::Publish, 2, 1), QStringLiteral("plant/a"));
        pub->setCurrentCell(3, 5);
        typeKeys(pub, QStringLiteral("8"));
        pressKey(pub, Qt::Key_Return);
        QCOMPARE(e.cell(TopicList::Publish, 3, 5), QStringLiteral("8"));
    }

    // A double click on the selected template cell opens the template dialog only: the
    // click's own inline editor once opened behind it.
    void doubleClickOnASelectedTemplateCellLeavesNoInlineEditor() {
        Editor e;
        e.open();
        TopicGridView* pub = child<TopicGridView>(*e.editor, "publishGrid");
        pub->setFocus();
        pub->setCurrentCell(3, 10);
        doubleClick(pub->viewport(), cellCentre(pub, 3, 10));
        QCOMPARE(e.modalRuns, 1);
        // One double-click interval plus 100 ms later neither an inline editor nor a drop-down has
        // appeared on the cell.
        QTest::qWait(QApplication::doubleClickInterval() + 100);
        QVERIFY(!pub->isEditing());
        QVERIFY(!pub->findChild<QComboBox*>());
    }

    // Column 2 is a check box column; a cell never touched holds empty text, not "N".
    void checkBoxCellsToggleYAndN() {
        Editor e;
        e.open();
        TopicGridView* pub = child<TopicGridView>(*e.editor, "publishGrid");
        QCOMPARE(e.cell(TopicList::Publish, 1, 2), QString()); // never touched
        // No cell is made current beforehand: one click toggles the box directly, giving "Y" and
        // then "N"; Space on the current cell toggles it back to "Y".
        QTest::mouseClick(pub->viewport(), Qt::LeftButton, {}, cellCentre(pub, 1, 2));
        QCOMPARE(e.cell(TopicList::Publish, 1, 2), QStringLiteral("Y"));
        QTest::mouseClick(pub->viewport(), Qt::LeftButton, {}, cellCentre(pub, 1, 2));
        QCOMPARE(e.cell(TopicList::Publish, 1, 2), QStringLiteral("N"));
        pub->setFocus();
        QTest::keyClick(pub, Qt::Key_Space);
        QCOMPARE(e.cell(TopicList::Publish, 1, 2), QStringLiteral("Y"));
    }

    // The publish Data Type editor is a fixed list of five entries that cannot be edited.
    void listCellsStoreTheChosenItem() {
        Editor e;
        e.open();
        TopicGridView* pub = child<TopicGridView>(*e.editor, "publishGrid");
        pub->setCurrentCell(1, 4);
        pub->edit(e.pub().cellIndex(1, 4));
        auto* combo = pub->findChild<QComboBox*>();
        QVERIFY(combo);
        QCOMPARE(combo->count(), 5);
        QVERIFY(!combo->isEditable());
        combo->setCurrentIndex(combo->findText(QStringLiteral("Float")));
        // Emitting activated is what stores the choice; setting the index alone is only the
        // combo's state.
        emit combo->activated(combo->currentIndex());
        QCOMPARE(e.cell(TopicList::Publish, 1, 4), QStringLiteral("Float"));

        // The template cell takes free text and offers "$VALUE$".
        pub->setCurrentCell(1, 10);
        pub->edit(e.pub().cellIndex(1, 10));
        QTRY_VERIFY(pub->findChild<QComboBox*>());
        QComboBox* templateCombo = nullptr;
        for (QComboBox* c : pub->findChildren<QComboBox*>())
            if (c->isEditable()) templateCombo = c;
        QVERIFY(templateCombo);
        QCOMPARE(templateCombo->itemText(0), QStringLiteral("$VALUE$"));
        templateCombo->setEditText(QStringLiteral("T=$VALUE$"));
        // commitData is emitted through the column's own delegate, so the delegate writes the
        // combo's edit text into the model.
        emit pub->itemDelegateForColumn(10)->commitData(templateCombo);
        QCOMPARE(e.cell(TopicList::Publish, 1, 10), QStringLiteral("T=$VALUE$"));
    }

    // The cell holds a CR LF before editing; typing "c" at its end must keep that line break in
    // the stored text.
    void inlineEditingKeepsATemplatesLineBreaks() {
        Editor e;
        e.open();
        TopicGridView* pub = child<TopicGridView>(*e.editor, "publishGrid");
        e.pub().setCellText(1, 10, QStringLiteral("a\r\nb"));
        pub->setCurrentCell(1, 10);
        pub->edit(e.pub().cellIndex(1, 10));
        QComboBox* combo = pub->findChild<QComboBox*>();
        QVERIFY(combo && combo->isEditable());
        QTest::keyClick(combo->lineEdit(), Qt::Key_End);
        QTest::keyClicks(combo->lineEdit(), QStringLiteral("c"));
        emit pub->itemDelegateForColumn(10)->commitData(combo);
        QCOMPARE(e.cell(TopicList::Publish, 1, 10), QStringLiteral("a\r\nbc"));
    }

    void aCellTooNarrowHintsItsWholeText() {
        Editor e;
        e.open();
        TopicGridView* pub = child<TopicGridView>(*e.editor, "publishGrid");
        // About 73 characters, longer than the 300-pixel topic column can show.
        const QString longTopic = QStringLiteral("plant/line-7/") + QString(60, u'x');
        e.pub().setCellText(1, 1, longTopic);
        e.pub().setCellText(2, 1, QStringLiteral("short"));
        e.pub().setCellText(
            1, 10, QStringLiteral("{\"value\": $VALUE$,\r\n\"unit\": \"degrees centigrade\"}"));
        // A hint with the whole text appears only where it does not fit: the long topic and the
        // template with its line break get one, while the short topic and the check box cell get
        // none.
        QCOMPARE(pub->cellHint(1, 1), longTopic);
        QCOMPARE(pub->cellHint(2, 1), QString());
        QCOMPARE(pub->cellHint(1, 10), e.cell(TopicList::Publish, 1, 10)); // with its line break
        QCOMPARE(pub->cellHint(1, 2), QString());
    }

    // Rows 1 and 2 filled, Insert Row at 3, row 4 filled: OK keeps row 4 (a blank row once
    // ended the list and the rules after it were lost without a word).
    void okSkipsBlankRowsAndKeepsTheRulesAfterThem() {
        Editor e;
        e.writeTopics(numberedRules(3, 2, false));
        e.open();
        TopicGridView* pub = child<TopicGridView>(*e.editor, "publishGrid");
        // Row 3 holds rule 3; inserting there leaves row 3 blank and moves rule 3 to row 4, with
        // rows 1 and 2 still filled.
        QTest::mouseClick(pub->viewport(), Qt::LeftButton, {}, cellCentre(pub, 3, 1));
        QTest::mouseClick(child<QPushButton>(*e.editor, "insertRowButton"), Qt::LeftButton);
        QVERIFY(rowIsEmpty(e.pub(), 3));
        QCOMPARE(e.cell(TopicList::Publish, 4, 1), QStringLiteral("pub/3"));
        // The box is ticked so the saved file can be checked for the option below.
        child<QCheckBox>(*e.editor, "allowLineBreaksCheckBox")->setChecked(true);
        QTest::mouseClick(child<QPushButton>(*e.editor, "okButton"), Qt::LeftButton);
        // Saved; the numbered subscribe rules overlap, which is only a warning.
        QCOMPARE(e.dialogs.texts(),
                 QStringList{QStringLiteral("Warning: subscribe rules 1, 2 overlap: they write the "
                                            "same bits of output bytes 2-4")});
        QCOMPARE(e.editor->result(), int(QDialog::Accepted));

        // The saved list has three publish rules: the blank row is skipped, and the rule after it
        // keeps its hidden IP address "pip3".
        const TopicTable saved = readTopicFile(e.topicPath()).table;
        QCOMPARE(saved.publish.size(), 3);
        QCOMPARE(saved.publish[2].topic, QStringLiteral("pub/3"));
        QCOMPARE(saved.publish[2].ipAddress, QStringLiteral("pip3"));
        QCOMPARE(saved.subscribe.size(), 2);
        QCOMPARE(saved.subscribe[1].port, QStringLiteral("sport2"));
        QVERIFY(saved.allowLineBreaks);

        // Reopening reads the saved file, so the rules fill rows 1 to 3 with no gap.
        e.open(); // the saved rules close up: no blank row between them any more
        QCOMPARE(e.cell(TopicList::Publish, 3, 1), QStringLiteral("pub/3"));
        QVERIFY(rowIsEmpty(e.pub(), 4));
    }

    // Another program made the byte counts smaller while the editor was open: OK checks the
    // rules against ParGen.xml as it is now, names the rule that no longer fits and writes
    // nothing (the rules were saved, and only the compile failed).
    void rulesThatNoLongerFitTheSavedByteCountsAreNotSaved() {
        // Two publish rules and no subscribe rules; the file's bytes are kept to prove OK writes
        // nothing.
        Editor e;
        e.writeTopics(numberedRules(2, 0, false));
        const QByteArray before = readTestFile(e.topicPath());
        e.open();
        const QString parGen =
            QDir(e.state.configurationDir).filePath(QStringLiteral("ParGen.xml"));
        // The byte counts in ParGen.xml are changed on disk after the editor has opened, so only a
        // check at OK time can see them.
        CommParams params = loadCommParams(parGen);
        params.setText(QStringLiteral("PROFINET_NB_IN"), QStringLiteral("1"));
        params.setText(QStringLiteral("PROFINET_NB_OUT"), QStringLiteral("1"));
        saveCommParams(parGen, params);
        QTest::mouseClick(child<QPushButton>(*e.editor, "okButton"), Qt::LeftButton);
        // Exactly one message, naming publish row 1, and the file on disk is byte for byte
        // unchanged.
        QCOMPARE(e.dialogs.texts().size(), 1);
        QVERIFY2(
            e.dialogs.texts().first().startsWith(QStringLiteral("Error row 1!! [MQTT Publish]")),
            qPrintable(e.dialogs.texts().first()));
        QCOMPARE(readTestFile(e.topicPath()), before);
        QVERIFY(e.editor->isVisible());
    }

    // A row that holds anything but a topic fails the check naming its table and row, and
    // the topic cell of that row becomes the current cell.
    void aRowWithoutTopicIsRefusedAndShown() {
        Editor e;
        e.writeTopics(numberedRules(2, 2, false));
        const QByteArray before = readTestFile(e.topicPath());
        e.open();
        e.selectTab(TopicList::Subscribe);
        TopicGridView* sub = child<TopicGridView>(*e.editor, "subscribeGrid");
        // Row 5 lies past the two subscribe rules; a dimension of "4" is the only value typed into
        // it, so that row has data but no topic.
        QTest::mouseClick(sub->viewport(), Qt::LeftButton, {}, cellCentre(sub, 5, 5));
        typeKeys(sub, QStringLiteral("4"));
        pressKey(sub, Qt::Key_Return);
        QCOMPARE(e.cell(TopicList::Subscribe, 5, 5), QStringLiteral("4"));
        // The publish page is made current before OK, so the switch back to subscribe must come
        // from the check.
        e.selectTab(TopicList::Publish);
        QTest::mouseClick(child<QPushButton>(*e.editor, "okButton"), Qt::LeftButton);
        QCOMPARE(e.dialogs.texts(), QStringList{QStringLiteral(
                                        "Error row 5!! [MQTT Subscribe] The topic is missing")});
        QCOMPARE(readTestFile(e.topicPath()), before);
        QVERIFY(e.editor->isVisible());
        // The check switches to the subscribe page and makes the row's topic cell, column 1,
        // current.
        QCOMPARE(child<QTabWidget>(*e.editor, "pages")->currentIndex(), 1);
        QCOMPARE(sub->currentGridRow(), 5);
        QCOMPARE(sub->currentGridColumn(), 1);
    }

    // Two publish rules the same in every field are pointed out at OK: No goes back to the
    // second of them, Yes saves.
    void identicalPublishRulesAreFlagged_data() {
        QTest::addColumn<bool>("saveAnyway");
        QTest::newRow("No") << false;
        QTest::newRow("Yes") << true;
    }
    void identicalPublishRulesAreFlagged() {
        QFETCH(bool, saveAnyway);
        Editor e;
        e.writeTopics(numberedRules(3, 0, false));
        const QByteArray before = readTestFile(e.topicPath());
        e.open();
        TopicGridView* pub = child<TopicGridView>(*e.editor, "publishGrid");
        // Rule 1 is copied over rule 3 with a Yes to the overwrite question, so rows 1 and 3 match
        // in every field, hidden ones included.
        QTest::mouseClick(pub->viewport(), Qt::LeftButton, {}, cellCentre(pub, 1, 1));
        QTest::mouseClick(child<QPushButton>(*e.editor, "copyRowButton"), Qt::LeftButton);
        QTest::mouseClick(pub->viewport(), Qt::LeftButton, {}, cellCentre(pub, 3, 1));
        e.dialogs.answers = {UserDialogs::Answer::Yes}; // paste over row 3
        QTest::mouseClick(child<QPushButton>(*e.editor, "pasteRowButton"), Qt::LeftButton);
        QCOMPARE(rowCells(e.pub(), 3), rowCells(e.pub(), 1));
        // The paste question is cleared, so only what OK shows is checked below.
        e.dialogs.clear();
        e.dialogs.answers = {saveAnyway ? UserDialogs::Answer::Yes : UserDialogs::Answer::No};
        QTest::mouseClick(child<QPushButton>(*e.editor, "okButton"), Qt::LeftButton);
        QCOMPARE(e.dialogs.last(Kind::YesNo),
                 QStringLiteral("Publish rules 1 and 3 are the same in every field: the device "
                                "would send each message twice. Save anyway?"));
        // Yes closes the editor and writes the file; No keeps it open, leaves the file alone and
        // makes row 3, the second copy, current.
        if (saveAnyway) {
            QVERIFY(!e.editor->isVisible());
            QVERIFY(readTestFile(e.topicPath()) != before);
        } else {
            QVERIFY(e.editor->isVisible());
            QCOMPARE(readTestFile(e.topicPath()), before);
            QCOMPARE(pub->currentGridRow(), 3);
        }
    }

    void okWithAFailingCheckWritesNothing() {
        Editor e;
        e.writeTopics(numberedRules(2, 0, false));
        const QByteArray before = readTestFile(e.topicPath());
        e.open();
        // Rule 2's dimension is 2; changing its type to Float makes the pair fail the check.
        e.pub().setCellText(2, 4, QStringLiteral("Float")); // dimension 2 does not fit
        child<QPushButton>(*e.editor, "okButton")->click();
        QCOMPARE(e.dialogs.texts(),
                 QStringList{QStringLiteral(
                     "Error row 2!! [MQTT Publish] Dimension must be equal to 4 or 8")});
        QVERIFY(e.editor->isVisible());
        QCOMPARE(readTestFile(e.topicPath()), before);
    }

    void okThatCannotWriteShowsTheErrorAndStaysOpen() {
        Editor e;
        e.writeTopics(numberedRules(1, 1, false));
        e.open();
        // The file's place is taken by a folder: it cannot be replaced.
        QVERIFY(QFile::remove(e.topicPath()));
        QVERIFY(QDir().mkpath(QDir(e.topicPath()).filePath(QStringLiteral("inside"))));
        // The file changed on disk since it was loaded: asked first, then kept ("Yes").
        e.dialogs.answers = {UserDialogs::Answer::Yes};
        child<QPushButton>(*e.editor, "okButton")->click();
        // Two messages: first a Yes/No/Cancel question because the file on disk differs from the
        // one loaded, then an error naming the file.
        QCOMPARE(e.dialogs.shown.size(), 2);
        QCOMPARE(e.dialogs.shown.first().kind, Kind::YesNoCancel);
        QCOMPARE(e.dialogs.shown.last().kind, Kind::Error);
        QVERIFY(e.dialogs.shown.last().text.contains(QStringLiteral("MQTT_Set_Topic.xml")));
        QVERIFY(e.editor->isVisible());
        // The editor stays open and has not been accepted.
        QVERIFY(e.editor->result() != int(QDialog::Accepted));
    }

    // Escape ends the cell edit (its text is dropped, as in any spreadsheet); a second
    // Escape is Cancel: it asks about the unsaved edits, and Cancel keeps editing.
    void escapeIsCancel() {
        Editor e;
        e.open();
        TopicGridView* pub = child<TopicGridView>(*e.editor, "publishGrid");
        // Row 1 gets "kept" committed with Return, which is an unsaved edit for the Cancel
        // question later.
        QTest::mouseClick(pub->viewport(), Qt::LeftButton, {}, cellCentre(pub, 1, 1));
        typeKeys(pub, QStringLiteral("kept"));
        pressKey(pub, Qt::Key_Return);
        QTest::mouseClick(pub->viewport(), Qt::LeftButton, {}, cellCentre(pub, 2, 1));
        typeKeys(pub, QStringLiteral("dropped"));
        // This Escape only ends the row 2 edit and drops "dropped"; no question yet.
        pressKey(pub, Qt::Key_Escape);
        QVERIFY(!pub->isEditing());
        QVERIFY(e.dialogs.shown.isEmpty());
        e.dialogs.answers = {Answer::Cancel};
        // The second Escape acts as Cancel; with an unsaved edit it asks, and the Cancel answer
        // leaves the dialog open with "kept" still in row 1.
        pressKey(pub, Qt::Key_Escape);
        QCOMPARE(e.dialogs.shown.size(), 1);
        QCOMPARE(e.dialogs.shown.first().kind, ScriptedDialogs::Kind::YesNoCancel);
        QVERIFY(e.editor->isVisible());
        QCOMPARE(e.cell(TopicList::Publish, 1, 1), QStringLiteral("kept"));
        QCOMPARE(e.cell(TopicList::Publish, 2, 1), QString());
        e.dialogs.answers = {Answer::No};
        // The answer No discards the edits and closes the dialog as rejected.
        pressKey(pub, Qt::Key_Escape);
        QVERIFY(!e.editor->isVisible());
        QCOMPARE(e.editor->result(), int(QDialog::Rejected));
    }

    // Each row chooses between the Cancel button and the close box, and gives the answer to the
    // unsaved-changes question as an int.
    void cancelAsksOnlyAfterChanges_data() {
        QTest::addColumn<bool>("closeBox");
        QTest::addColumn<int>("answer"); // UserDialogs::Answer
        QTest::newRow("Cancel, discard") << false << int(Answer::No);
        QTest::newRow("close box, keep editing") << true << int(Answer::Cancel);
        QTest::newRow("Cancel, save") << false << int(Answer::Yes);
    }
    void cancelAsksOnlyAfterChanges() {
        QFETCH(bool, closeBox);
        QFETCH(int, answer);
        const QString question = QStringLiteral(
            "Some changes are not saved yet. Save them? Yes: save and close. No: discard the "
            "changes and close. Cancel: keep editing.");
        Editor e;
        e.writeTopics(numberedRules(1, 0, false));
        const QByteArray before = readTestFile(e.topicPath());
        e.open();
        // With nothing changed, Cancel closes at once and asks nothing.
        QTest::mouseClick(child<QPushButton>(*e.editor, "cancelButton"),
                          Qt::LeftButton); // nothing changed
        QVERIFY(!e.editor->isVisible());
        QVERIFY(e.dialogs.shown.isEmpty());

        e.open();
        QCheckBox* crLf = child<QCheckBox>(*e.editor, "allowLineBreaksCheckBox");
        // The click at x = 8 lands on the box's indicator at the left; ticking it is the only
        // change made.
        QTest::mouseClick(crLf, Qt::LeftButton, {}, QPoint(8, crLf->height() / 2));
        QVERIFY(crLf->isChecked());
        e.dialogs.answers = {Answer(answer)};
        if (closeBox)
            e.editor->close();
        else
            QTest::mouseClick(child<QPushButton>(*e.editor, "cancelButton"), Qt::LeftButton);
        QCOMPARE(e.dialogs.texts(), QStringList{question});
        QCOMPARE(e.dialogs.shown[0].kind, Kind::YesNoCancel);
        // Cancel keeps the dialog and the tick; No closes it and leaves the file alone; Yes saves,
        // so the file read back has the option set.
        switch (Answer(answer)) {
        case Answer::Cancel:
            QVERIFY(e.editor->isVisible());
            QVERIFY(child<QCheckBox>(*e.editor, "allowLineBreaksCheckBox")->isChecked());
            QCOMPARE(readTestFile(e.topicPath()), before);
            break;
        case Answer::No:
            QVERIFY(!e.editor->isVisible());
            QCOMPARE(readTestFile(e.topicPath()), before);
            break;
        case Answer::Yes:
            QVERIFY(!e.editor->isVisible());
            QCOMPARE(e.editor->result(), int(QDialog::Accepted));
            QVERIFY(readTopicFile(e.topicPath()).table.allowLineBreaks);
            break;
        }
    }

    void moreRulesThanRowsAreShownWithAWarning() {
        Editor e;
        // 1030 publish and 1025 subscribe rules are more than the 1024 rows of each table.
        e.writeTopics(numberedRules(1030, 1025, false));
        e.open();
        // One warning for each list, in publish-then-subscribe order, each giving its own rule
        // count.
        QCOMPARE(
            e.dialogs.texts(),
            (QStringList{
                QStringLiteral("Warning! The list MQTT Publish holds 1030 rules: the tables "
                               "show the first 1024, and the rules after 1024 will not be saved."),
                QStringLiteral(
                    "Warning! The list MQTT Subscribe holds 1025 rules: the tables "
                    "show the first 1024, and the rules after 1024 will not be saved.")}));
        QCOMPARE(e.dialogs.shown.first().kind, Kind::Warning);
        // The rules that fit are still loaded: row 1024 holds rule 1024 on both pages, and the
        // table taken from the grid has 1024 publish rules.
        QCOMPARE(e.cell(TopicList::Publish, 1024, 1), QStringLiteral("pub/1024"));
        QCOMPARE(e.cell(TopicList::Subscribe, 1024, 15), QStringLiteral("sm1024"));
        QCOMPARE(e.editor->topicTable().publish.size(), 1024);
    }

    void aRejectedFileKeepsTheEditorClosed() {
        Editor e;
        // The only rule lacks Retained and the other fields, so reading the file fails.
        e.writeTopics("<MQTT_Set_Topic><MQTT_Publish><row Topic=\"t\" QoS=\"0\" Mnemonic=\"\"/>"
                      "</MQTT_Publish><MQTT_Subscribe/></MQTT_Set_Topic>");
        // prepareShowing throws an AppError for this file instead of showing anything.
        QVERIFY_THROWS_EXCEPTION(AppError, e.editor->prepareShowing());
        // Going through showEditor, the same file gives exactly one error message naming Retained,
        // and no modal run.
        runStep(e.dialogs, [&] { e.editor->showEditor(); });
        QCOMPARE(e.modalRuns, 0);
        QCOMPARE(e.dialogs.shown.size(), 1);
        QCOMPARE(e.dialogs.shown.first().kind, Kind::Error);
        QVERIFY(e.dialogs.shown.first().text.contains(QStringLiteral("Retained")));
    }

    void theMainWindowsStepOpensTheEditor() {
        // A full program with one configuration "P"; its scripted modal reads the first topic and
        // presses OK.
        GuiProgram p([](const QString& dir) { QDir(dir).mkpath("PROJECTS/P"); });
        p.state.openConfiguration("P");
        const QString file = QDir(p.state.configurationDir).filePath("MQTT_Set_Topic.xml");
        writeTestFile(file, numberedRules(2, 1, false));
        QString firstTopic;
        p.script = [&](QDialog& d) {
            auto& editor = dynamic_cast<TopicEditor&>(d);
            firstTopic = editor.model(TopicList::Publish)->cellText(1, 1);
            child<QPushButton>(editor, "okButton")->click();
        };
        child<PictureButton>(p.main(), "topicsButton")->click();
        // modalRuns holds the names of the dialogs run; here only the topic editor ran, showing
        // the file's first rule and no message.
        QCOMPARE(p.modalRuns, QStringList{"TopicEditor"});
        QCOMPARE(firstTopic, QStringLiteral("pub/1"));
        QVERIFY(p.dialogs.shown.isEmpty());
        // OK wrote the file back with its two publish rules.
        QCOMPARE(readTopicFile(file).table.publish.size(), 2);

        // A file that is not accepted is reported and the editor stays closed.
        writeTestFile(file, "<MQTT_Set_Topic><MQTT_Publish/></MQTT_Set_Topic>");
        child<PictureButton>(p.main(), "topicsButton")->click();
        QCOMPARE(p.modalRuns.size(), 1);
        QCOMPARE(p.dialogs.shown.size(), 1);
        QVERIFY(p.dialogs.last(Kind::Error).contains("MQTT_Subscribe"));

        // A change of language reaches both dialogs.
        p.state.texts.setText(700, QStringLiteral("Topic MQTT"));
        p.state.texts.setText(1701, QStringLiteral("Modello"));
        // changeLanguage on the main window carries the new texts to both dialogs, which are found
        // as its children.
        p.main().changeLanguage();
        auto* editor = p.main().findChild<TopicEditor*>();
        auto* templateDialog = p.main().findChild<TopicTemplateDialog*>();
        QVERIFY(editor && templateDialog);
        QVERIFY2(editor->windowTitle().startsWith(QStringLiteral("Topic MQTT \u2013 ")),
                 qPrintable(editor->windowTitle()));
        QCOMPARE(templateDialog->windowTitle(), QStringLiteral("Modello"));
    }

    // Pictures of both tabs for a look by eye: set QS_SHOTS to get them.
    void screenshots() {
        // Skipped unless QS_SHOTS names a folder, since only a person looking at the pictures can
        // judge them.
        if (shotsFolder().isEmpty()) QSKIP("QS_SHOTS names no folder");
        Editor e;
        e.writeTopics(numberedRules(30, 30, true));
        e.open();
        // A two-line template, a topic longer than its column and a cleared check box cell show
        // how these are drawn.
        e.pub().setCellText(2, 10, QStringLiteral("{\"v\":\r\n$VALUE$}"));
        e.pub().setCellText(
            3, 1,
            QStringLiteral("plant/line-7/very/long/topic/name/that/does/not/fit/in/the/column"));
        e.pub().setCellText(4, 2, QString());
        child<TopicGridView>(*e.editor, "publishGrid")->setCurrentCell(2, 3);
        QVERIFY(saveShot(*e.editor, QStringLiteral("topic_publish")));
        e.selectTab(TopicList::Subscribe);
        QVERIFY(saveShot(*e.editor, QStringLiteral("topic_subscribe")));
        // Scrolling to the right end brings the last subscribe columns into view for the third
        // picture.
        child<TopicGridView>(*e.editor, "subscribeGrid")
            ->horizontalScrollBar()
            ->setValue(
                child<TopicGridView>(*e.editor, "subscribeGrid")->horizontalScrollBar()->maximum());
        QVERIFY(saveShot(*e.editor, QStringLiteral("topic_subscribe_right")));
        // The template dialog is shown on its own with set text, not through the editor's modal
        // run.
        e.templateDialog->setText(QStringLiteral("{\"value\": $VALUE$,\n \"unit\": \"C\"}"));
        e.templateDialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(e.templateDialog.get()));
        QVERIFY(saveShot(*e.templateDialog, QStringLiteral("topic_template")));
    }
};

// QTEST_MAIN creates the application object the widgets need and runs every private slot as a
// test, once per data row where a _data function exists.
QTEST_MAIN(TestTopicEditor)
#include "test_topic_editor.moc"
