// "Series…" in the open dialog: the filter, the preview of a spreadsheet, the run and its
// results, driven by real key and mouse events.
#include "gui_fixture.h"

#include "support/named_child.h"
#include "topics/csv_table.h"
#include "ui/configurations/open_configuration_dialog.h"
#include "ui/configurations/series_dialog.h"
#include "ui/configurations/series_result_model.h"
#include "ui/widgets/picture_button.h"

#include <QAbstractItemModel>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace {

// Given to GuiProgram as the setup of its program directory, it writes three configurations under
// PROJECTS, which the series and the filter in the tests below both work on.
void makeTemplate(const QString& programDir) {
    const QString configurations = QDir(programDir).filePath(QStringLiteral("PROJECTS"));
    // Template's MQTT_Client_ID holds the {Line} placeholder, and the tests expect it to be filled
    // from each row's Line column, so the row with l2 gives conv-l2.
    writeTestFile(configurations + "/Template/ParGen.xml",
                  "<Par_Gen><NTP_Poll_Time>3600</NTP_Poll_Time>"
                  "<MQTT_Client_ID>conv-{Line}</MQTT_Client_ID></Par_Gen>");
    writeTestFile(configurations + "/Other/ParGen.xml", "<Par_Gen/>");
    // Made by an earlier series: the run brings it to the template and its row.
    writeTestFile(configurations + "/Line 2/ParGen.xml",
                  "<Par_Gen><NTP_Poll_Time>3600</NTP_Poll_Time>"
                  "<MQTT_Client_ID>old</MQTT_Client_ID></Par_Gen>");
}

QStringList rowsOf(const QAbstractItemModel& model) {
    QStringList rows;
    for (int r = 0; r < model.rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < model.columnCount(); ++c)
            cells.append(model.index(r, c).data().toString());
        rows.append(cells.join(QLatin1Char('|')));
    }
    return rows;
}

QListWidget* listOf(QDialog& dialog) {
    return child<QListWidget>(dialog, "configurationList");
}

// Returns the texts of rows that are not hidden, in list order, so it shows what the filter leaves
// visible rather than what the list holds.
QStringList shownNames(QDialog& dialog) {
    QStringList names;
    for (int i = 0; i < listOf(dialog)->count(); ++i)
        if (!listOf(dialog)->isRowHidden(i)) names.append(listOf(dialog)->item(i)->text());
    return names;
}

} // namespace

class TestSeriesDialog : public QObject {
    Q_OBJECT
private slots:
    // The open dialog is driven through p.script. Its runModal is replaced so that the series
    // dialog it opens is run here, and every observation is copied into locals that are checked
    // only after the open button's click has returned.
    void filterPreviewRunAndSave() {
        GuiProgram p(makeTemplate);
        const QString sheet = p.path("sites.csv");
        writeTestFile(sheet, "Name;Line;Ethernet_IP4\n"
                             "Line 1;l1;51\n"
                             "Line 2;l2;52\n"
                             "Line 3;l3;300\n");
        const QString saved = p.path("results.csv");
        const QString report = p.path("series.pdf");
        // The files are listed in the order the test clicks the buttons that ask for one: sheet,
        // then save, then report.
        p.dialogs.pickedFiles = {sheet, saved, report};

        QStringList filtered;
        QStringList preview;
        QStringList afterRun;
        QString previewSummary;
        QString runSummary;
        // progress and line1MadeByPreview start at values the asserts reject, so a script that
        // returns early can never pass by default.
        int progress = -1;
        bool line1MadeByPreview = true;
        QStringList listAfterSeries;
        p.script = [&](QDialog& dialog) {
            auto& open = static_cast<OpenConfigurationDialog&>(dialog);
            // The text is typed in mixed case, and the expected result shows the filter matching
            // Template regardless of case.
            QTest::keyClicks(child<QLineEdit>(open, "filterEdit"), QStringLiteral("tEMP"));
            filtered = shownNames(open);
            // Each early return as Rejected leaves the remaining locals at their failing defaults,
            // so a window that never shows or a run that never ends fails the test instead of
            // hanging it.
            open.runModal = [&](QDialog& view) -> int {
                view.show();
                if (!QTest::qWaitForWindowExposed(&view)) return int(QDialog::Rejected);
                auto* table = child<QTableView>(view, "resultTable");
                QTest::mouseClick(child<QPushButton>(view, "sheetButton"), Qt::LeftButton);
                preview = rowsOf(*table->model());
                previewSummary = child<QLabel>(view, "summaryLabel")->text();
                line1MadeByPreview = QFileInfo::exists(p.configurations() + "/Line 1");
                QTest::mouseClick(child<QPushButton>(view, "runButton"), Qt::LeftButton);
                // The rows are made on workers; the buttons come back at the end.
                if (!QTest::qWaitFor(
                        [&] { return child<QPushButton>(view, "saveButton")->isEnabled(); }))
                    return int(QDialog::Rejected);
                // The results are read again after the run. The progress bar is expected to stand
                // at 3, one step per row, the failed row included.
                afterRun = rowsOf(*table->model());
                runSummary = child<QLabel>(view, "summaryLabel")->text();
                progress = child<QProgressBar>(view, "progressBar")->value();
                saveShot(view, "series_dialog");
                QTest::mouseClick(child<QPushButton>(view, "saveButton"), Qt::LeftButton);
                QTest::mouseClick(child<QPushButton>(view, "reportButton"), Qt::LeftButton);
                QTest::mouseClick(child<QPushButton>(view, "closeButton"), Qt::LeftButton);
                return int(QDialog::Accepted);
            };
            // The asserts depend on this click running runModal above to its end before
            // listAfterSeries is read.
            QTest::mouseClick(child<QPushButton>(open, "seriesButton"), Qt::LeftButton);
            // The filter still applies to the list made anew after the series.
            listAfterSeries = shownNames(open);
            child<QLineEdit>(open, "filterEdit")->clear();
        };
        // This click runs the whole script, so every check below sees the values it collected.
        child<PictureButton>(p.main(), "openButton")->click();

        QCOMPARE(filtered, QStringList{QStringLiteral("Template")});
        QCOMPARE(preview.size(), 3);
        QVERIFY2(preview.at(0).startsWith(QStringLiteral("2|Line 1|created|")),
                 qPrintable(preview.at(0)));
        // An updated row lists each changed field as name: "old" -> "new", and the fields are
        // joined by "; ".
        QCOMPARE(preview.at(1),
                 QStringLiteral("3|Line 2|updated|MQTT_Client_ID: \"old\" -> \"conv-l2\"; "
                                "Ethernet_IP4: \"10\" -> \"52\""));
        QVERIFY2(preview.at(2).startsWith(
                     QStringLiteral("4|Line 3|failed|line 4, column C (Ethernet_IP4): ")),
                 qPrintable(preview.at(2)));
        QVERIFY(!line1MadeByPreview);
        QVERIFY2(previewSummary.contains(
                     QStringLiteral("3 rows: 1 created, 1 updated, 0 unchanged, 1 failed")),
                 qPrintable(previewSummary));

        QCOMPARE(afterRun.size(), 3);
        QVERIFY(afterRun.at(0).startsWith(QStringLiteral("2|Line 1|created|")));
        QVERIFY(afterRun.at(1).startsWith(QStringLiteral("3|Line 2|updated|")));
        QVERIFY(afterRun.at(2).startsWith(QStringLiteral("4|Line 3|failed|")));
        QCOMPARE(progress, 3);
        QVERIFY2(runSummary.contains(QStringLiteral("1 created, 1 updated, 0 unchanged, 1 failed")),
                 qPrintable(runSummary));
        QVERIFY(QFileInfo(p.configurations() + "/Line 1/bin").isDir());
        QVERIFY(!QFileInfo::exists(p.configurations() + "/Line 3"));
        QVERIFY(readTestFile(p.configurations() + "/Line 2/ParGen.xml").contains("conv-l2"));
        QCOMPARE(listAfterSeries, QStringList{QStringLiteral("Template")});

        // The results as a spreadsheet.
        const CsvTable csv = readCsv(readTestFile(saved), saved);
        // Four records are the header plus the three rows. The failed row keeps its spreadsheet
        // line number 4 in the first field.
        QCOMPARE(csv.records.size(), 4);
        QCOMPARE(csv.records.at(0).fields,
                 (QStringList{"Line", "Name", "Result", "Folder", "Details"}));
        QCOMPARE(csv.records.at(3).fields.mid(0, 3), (QStringList{"4", "Line 3", "failed"}));
        // The report is checked only for the PDF file signature.
        QVERIFY(readTestFile(report).startsWith("%PDF"));
    }

    // A placeholder without a column: the message, and nothing to run.
    void aRefusedSpreadsheetShowsItsMessage() {
        GuiProgram p(makeTemplate);
        const QString sheet = p.path("sites.csv");
        // The sheet is comma-separated and has no Line column, so the {Line} placeholder in
        // Template cannot be filled.
        writeTestFile(sheet, "Name,Ethernet_IP4\nLine 1,51\n");
        p.dialogs.pickedFiles = {sheet};
        SeriesDialog dialog(p.state, p.dialogs, QStringLiteral("Template"));
        dialog.show();
        QTest::mouseClick(child<QPushButton>(dialog, "sheetButton"), Qt::LeftButton);
        // If the check fails, the message shows every text the scripted dialogs received.
        QVERIFY2(p.dialogs.last(ScriptedDialogs::Kind::Error)
                     .contains(QStringLiteral("The placeholder {Line} in ParGen.xml "
                                              "MQTT_Client_ID has no column")),
                 qPrintable(p.dialogs.texts().join('\n')));
        QVERIFY(!child<QPushButton>(dialog, "runButton")->isEnabled());
        QCOMPARE(child<QTableView>(dialog, "resultTable")->model()->rowCount(), 0);
        QVERIFY(!QFileInfo::exists(p.configurations() + "/Line 1"));
    }

    // While the series runs, the close button reads Cancel and cancels it, and Escape does not
    // close the window: the rows begun are shown and written, no other; then it closes again.
    void closeCancelsARunningSeries() {
        GuiProgram p(makeTemplate);
        const QString sheet = p.path("sites.csv");
        // Forty rows give the run enough work that the cancel click lands while it is still going.
        QByteArray rows = "Name;Line\n";
        for (int i = 1; i <= 40; ++i)
            rows += QStringLiteral("Row %1;r%1\n").arg(i).toUtf8();
        writeTestFile(sheet, rows);
        p.dialogs.pickedFiles = {sheet};
        SeriesDialog dialog(p.state, p.dialogs, QStringLiteral("Template"));
        dialog.show();
        QTest::mouseClick(child<QPushButton>(dialog, "sheetButton"), Qt::LeftButton);
        auto* close = child<QPushButton>(dialog, "closeButton");
        QCOMPARE(close->text(), QStringLiteral("Close"));
        QTest::mouseClick(child<QPushButton>(dialog, "runButton"), Qt::LeftButton);
        QCOMPARE(close->text(), QStringLiteral("Cancel"));
        // Escape comes first and must not close the dialog. The click that follows cancels the run
        // instead of closing.
        QTest::keyClick(&dialog, Qt::Key_Escape);
        QTest::mouseClick(close, Qt::LeftButton);
        QVERIFY(dialog.isVisible());
        // The save button is enabled again only when the run ends, so waiting for it, for up to 60
        // s, waits for the cancelled run to stop.
        QTRY_VERIFY_WITH_TIMEOUT(child<QPushButton>(dialog, "saveButton")->isEnabled(), 60000);
        QVERIFY(dialog.isVisible());
        QCOMPARE(close->text(), QStringLiteral("Close"));
        // done is the progress value when the run stopped. The loop requires the rows to have been
        // made in order: if done is 7, folders Row 1 to Row 7 exist and Row 8 to Row 40 do not.
        const int done = child<QProgressBar>(dialog, "progressBar")->value();
        for (int i = 1; i <= 40; ++i)
            QCOMPARE(QFileInfo::exists(p.configurations() + QStringLiteral("/Row %1").arg(i)),
                     i <= done);
        // With no run going, the same button closes the dialog.
        QTest::mouseClick(close, Qt::LeftButton);
        QVERIFY(!dialog.isVisible());
    }

    // A row of a template with many rules changes hundreds of fields: its tool tip shows the
    // first ones and how many more, never a text taller than the screen.
    void longChangeListsAreShortenedInTheToolTip() {
        GuiProgram p(makeTemplate);
        // The model is tested on its own, without a dialog, and takes its texts from the program
        // state.
        SeriesResultModel model(p.state.texts);
        SeriesRowResult row;
        row.outcome = SeriesOutcome::Created;
        for (int i = 1; i <= 50; ++i)
            row.changes.append(QStringLiteral("change %1").arg(i));
        model.setResults({row});
        const QStringList tip =
            model.data(model.index(0, SeriesResultModel::DetailsColumn), Qt::ToolTipRole)
                .toString()
                .split(u'\n');
        // The 21 lines are the first 20 changes and one last line, "… +30", where 30 is 50 minus
        // the 20 shown.
        QCOMPARE(tip.size(), 21);
        QCOMPARE(tip.at(19), QStringLiteral("change 20"));
        QCOMPARE(tip.at(20), QStringLiteral("\u2026 +30"));
    }
};

// QTEST_MAIN creates the application and runs each private slot as a test. The .moc include is
// needed because the Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(TestSeriesDialog)
#include "test_series_dialog.moc"
