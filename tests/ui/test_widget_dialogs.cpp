#include "ui/widget_dialogs.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {
// Acts on the message box as soon as it is up, recording what it offered.
struct BoxWatcher {
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString text;
    QMessageBox::StandardButtons buttons;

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

std::function<void(QMessageBox&)> press(QMessageBox::StandardButton button) {
    return [button](QMessageBox& box) { box.button(button)->click(); };
}
std::function<void(QMessageBox&)> escape() {
    return [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Escape); };
}
} // namespace

class TestWidgetDialogs : public QObject {
    Q_OBJECT
private slots:
    void messagesHaveOneOkButton() {
        WidgetDialogs dialogs;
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

    void fileFilters_data() {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("qt");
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
