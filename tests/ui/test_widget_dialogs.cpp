/*
 * Tests for WidgetDialogs: each case arms a zero-delay timer, directly or through a BoxWatcher,
 * and then calls a dialog method that blocks in its own modal loop. The timer fires inside that
 * loop. It finds the active modal widget, records what the dialog shows, then clicks or types to
 * close it. After the call returns, the test compares the recorded values and the return value. So
 * the watcher or timer must be set up before the blocking call. The last pair of cases checks
 * qtFileFilter's conversion of filter strings without any dialog.
 */
#include "screenshots.h"
#include "texts/text_table.h"
#include "ui/widget_dialogs.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {
// Acts on the message box as soon as it is up, recording what it offered.
struct BoxWatcher {
    // Filled in by the timer callback, so they keep their defaults until the box has appeared; the
    // test reads them only after the dialog call has returned.
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString text;
    QMessageBox::StandardButtons buttons;

    // The timer fires from the event loop that the modal box runs, so the watcher must be built
    // before the blocking call. The lambda captures this, which stays valid because each watcher
    // lives in the same scope as the call it serves.
    explicit BoxWatcher(std::function<void(QMessageBox&)> act) {
        QTimer::singleShot(0, [this, act] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            icon = box->icon();
            text = box->text();
            buttons = box->standardButtons();
            act(*box);
        });
    }
};

// Builds an action that clicks the given standard button, so the box closes as if the user had
// chosen that answer.
std::function<void(QMessageBox&)> press(QMessageBox::StandardButton button) {
    return [button](QMessageBox& box) { box.button(button)->click(); };
}
// Sends Escape, which the cases below expect to give No from askYesNo and Cancel from the
// three-button questions, and to close a single-button message as well.
std::function<void(QMessageBox&)> escape() {
    return [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Escape); };
}
} // namespace

class TestWidgetDialogs : public QObject {
    Q_OBJECT
private slots:
    void messagesHaveOneOkButton() {
        WidgetDialogs dialogs;
        // Each message is checked for its icon and for a single Ok button; only the error's text
        // is compared.
        BoxWatcher error(press(QMessageBox::Ok));
        dialogs.showError("Error! Project not Valid");
        QCOMPARE(error.icon, QMessageBox::Critical);
        QCOMPARE(error.text, QString("Error! Project not Valid"));
        QCOMPARE(error.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));

        BoxWatcher warning(escape());
        dialogs.showWarning("careful");
        QCOMPARE(warning.icon, QMessageBox::Warning);
        QCOMPARE(warning.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));

        BoxWatcher information(press(QMessageBox::Ok));
        dialogs.showInformation("done");
        QCOMPARE(information.icon, QMessageBox::Information);
    }

    // A thousand findings: a summary line over a list that scrolls, in a box inside the
    // screen with its OK button in view; Enter closes it.
    void aThousandFindingsFitTheScreen() {
        WidgetDialogs dialogs;
        QStringList findings;
        // 1024 rows with long texts make a list far taller than any screen, so the box has to
        // limit its own height.
        for (int row = 1; row <= 1024; ++row)
            findings.append(
                QStringLiteral("row %1 (no run of free bytes is long enough)").arg(row));
        QRect boxRect;
        QRect okRect;
        int listed = 0;
        QString summary;
        // Runs inside showFindings' modal loop. It locates the parts by the object names the box
        // is expected to set and copies what it needs into the locals captured by reference.
        QTimer::singleShot(0, [&] {
            QWidget* box = QApplication::activeModalWidget();
            QVERIFY(box && box->objectName() == QLatin1String("findingsBox"));
            boxRect = box->frameGeometry();
            listed = box->findChild<QListWidget*>(QStringLiteral("findingsList"))->count();
            summary = box->findChild<QLabel*>(QStringLiteral("findingsSummary"))->text();
            QWidget* ok = box->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
            // The Ok button's rectangle in the box's own coordinates; containment in box->rect()
            // means the button lies inside the box and is not cut off below it.
            okRect = QRect(ok->mapTo(box, QPoint(0, 0)), ok->size());
            QVERIFY(box->rect().contains(okRect));
            saveShot(*box, QStringLiteral("findings-box"));
            // Return must close the box, or showFindings would never return and the test would
            // hang.
            QTest::keyClick(box, Qt::Key_Return);
        });
        dialogs.showFindings(QStringLiteral("1024 of 1024 rules could not be placed"), findings);
        QCOMPARE(listed, 1024);
        QCOMPARE(summary, QStringLiteral("1024 of 1024 rules could not be placed"));
        // The frame geometry, window frame included, is compared with the primary screen's
        // available area; on failure the message prints the box's width x height.
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        QVERIFY2(boxRect.height() <= screen.height() && boxRect.width() <= screen.width(),
                 qPrintable(QStringLiteral("%1x%2").arg(boxRect.width()).arg(boxRect.height())));
        QVERIFY(!okRect.isEmpty());
    }

    void questions() {
        WidgetDialogs dialogs;
        {
            BoxWatcher box(press(QMessageBox::Yes));
            QVERIFY(dialogs.askYesNo("Overwrite?"));
            QCOMPARE(box.buttons, QMessageBox::Yes | QMessageBox::No);
        }
        {
            BoxWatcher box(press(QMessageBox::No));
            QVERIFY(!dialogs.askYesNo("Overwrite?"));
        }
        {
            BoxWatcher box(escape());
            QVERIFY(!dialogs.askYesNo("Overwrite?"));
        }
        {
            BoxWatcher box(press(QMessageBox::No));
            QCOMPARE(dialogs.askYesNoCancel("Save?"), UserDialogs::Answer::No);
            QCOMPARE(box.buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        }
        {
            BoxWatcher box(escape());
            QCOMPARE(dialogs.askYesNoCancel("Save?"), UserDialogs::Answer::Cancel);
        }
    }

    // Enter alone: Yes for an ordinary question, No for one whose safe answer is No (the
    // deletion of a configuration once went ahead on Enter).
    void enterTakesTheDefaultAnswer() {
        WidgetDialogs dialogs;
        // Return activates the box's default button, so these cases show which answer each method
        // makes the default.
        const auto enter = [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Return); };
        {
            BoxWatcher box(enter);
            QVERIFY(dialogs.askYesNo("Overwrite?"));
        }
        {
            BoxWatcher box(enter);
            // The default-No variant still offers both Yes and No; only the answer taken on Enter
            // differs, and a pressed Yes still returns true.
            QVERIFY(!dialogs.askYesNoDefaultNo("Delete?"));
            QCOMPARE(box.buttons, QMessageBox::Yes | QMessageBox::No);
        }
        {
            BoxWatcher box(press(QMessageBox::Yes));
            QVERIFY(dialogs.askYesNoDefaultNo("Delete?"));
        }
        // Whether an archive holds the passwords: Enter leaves them out.
        {
            BoxWatcher box(enter);
            QCOMPARE(dialogs.askYesNoCancelDefaultNo("Passwords into the archive?"),
                     UserDialogs::Answer::No);
            QCOMPARE(box.buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        }
        {
            BoxWatcher box(escape());
            QCOMPARE(dialogs.askYesNoCancelDefaultNo("Passwords into the archive?"),
                     UserDialogs::Answer::Cancel);
        }
    }

    // The input box's title comes from the text table (it was "Input" in every language).
    void theInputTitleIsTranslated() {
        // The defaults are loaded and then one entry is overridden; the test expects askText to
        // take its window title from that entry. texts is declared before dialogs, so it outlives
        // the pointer handed over.
        TextTable texts;
        texts.loadDefaults();
        texts.setText(2030, QStringLiteral("Eingabe"));
        WidgetDialogs dialogs;
        dialogs.setTexts(&texts);
        QString title;
        QTimer::singleShot(0, [&] {
            auto* input = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
            QVERIFY(input);
            title = input->windowTitle();
            // End moves the cursor past the prefilled A, so typing x gives Ax, which Return
            // accepts and askText returns.
            QTest::keyClick(input->findChild<QLineEdit*>(), Qt::Key_End);
            QTest::keyClicks(input->findChild<QLineEdit*>(), QStringLiteral("x"));
            QTest::keyClick(input, Qt::Key_Return);
        });
        QCOMPARE(dialogs.askText(QStringLiteral("Name"), QStringLiteral("A")),
                 QStringLiteral("Ax"));
        QCOMPARE(title, QStringLiteral("Eingabe"));
    }

    void fileFilters_data() {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("qt");
        // Filters written as description|patterns, with | also between filters, become Qt's
        // description (patterns) form joined by ;;. For example, Certificates|*.pem;*.crt becomes
        // Certificates (*.pem *.crt): the semicolons turn into spaces, and the patterns are added
        // because the description lacks them. A string without | and the empty string pass
        // unchanged.
        QTest::newRow("description shows the pattern")
            << "Generic Station Description (*.gsd)|*.gsd"
            << "Generic Station Description (*.gsd)";
        QTest::newRow("description without pattern") << "Certificates|*.pem;*.crt"
                                                     << "Certificates (*.pem *.crt)";
        QTest::newRow("two filters") << "PEM (*.pem)|*.pem|All files|*.*"
                                     << "PEM (*.pem);;All files (*.*)";
        QTest::newRow("already Qt's form") << "XML (*.xml)"
                                           << "XML (*.xml)";
        QTest::newRow("none") << ""
                              << "";
    }
    void fileFilters() {
        QFETCH(QString, filter);
        QFETCH(QString, qt);
        QCOMPARE(qtFileFilter(filter), qt);
    }
};

QTEST_MAIN(TestWidgetDialogs)
#include "test_widget_dialogs.moc"
