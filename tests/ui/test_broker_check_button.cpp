// The parameter editor's "Test Broker Connection": the values on screen (not saved) are
// tested in a window that shows each step with its mark while the editor keeps answering.

#include "broker/broker_check.h"
#include "params/certificates.h"
#include "support/mosquitto_broker.h"
#include "support/scripted_dialogs.h"
#include "topics/topic_table.h"
#include "ui/broker_check/broker_check_window.h"
#include "ui/param_editor/param_category_panel.h"
#include "ui/param_editor/param_editor.h"
#include "workspace/app_state.h"
#include "workspace/configurations.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <memory>

namespace {

// A parameter editor on a fresh configuration "Plant" whose topic file holds one subscribe rule,
// plant/setpoint at QoS 1. That rule is what the subscribe step later reports as granted.
struct Editor {
    // Declared first so it is removed last, after the editor and state that use files inside it.
    QTemporaryDir dir;
    AppState state;
    ScriptedDialogs dialogs;
    std::unique_ptr<ParamEditor> dialog;

    Editor() {
        state.startUp(dir.path());
        createConfiguration(state.workspace.configurationsDir, QStringLiteral("Plant"));
        state.openConfiguration(QStringLiteral("Plant"));
        TopicTable topics;
        SubscribeRule rule;
        rule.topic = QStringLiteral("plant/setpoint");
        rule.qos = QStringLiteral("1");
        topics.subscribe.append(rule);
        saveTopicTable(topics, state.configurationFiles.mqttSetTopic);
        dialog = std::make_unique<ParamEditor>(state, dialogs);
        // The runner only shows the dialog and waits until it is exposed, returning 0 or 1. The
        // constructor therefore returns with the editor open instead of staying in a modal loop.
        dialog->execFor([](QDialog& d) {
            d.show();
            return QTest::qWaitForWindowExposed(&d) ? 0 : 1;
        });
    }

    // The editor names each field "E_" plus the XML element it edits.
    QLineEdit* edit(const char* element) const {
        return dialog->findChild<QLineEdit*>(QStringLiteral("E_") + QLatin1String(element));
    }
    // Selects all, deletes, then types key by key, so the field goes through the same edits a
    // person makes.
    void type(const char* element, const QString& text) const {
        QLineEdit* field = edit(element);
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Delete);
        QTest::keyClicks(field, text);
    }
    QPushButton* testButton() const {
        return dialog->findChild<QPushButton*>(QStringLiteral("Btn_TestBroker"));
    }
    void typeBroker(quint16 port) const {
        type("MQTT_Server_URL", QStringLiteral("localhost"));
        type("MQTT_Server_Port", QString::number(port));
        type("MQTT_Client_ID", QStringLiteral("converter-7"));
        type("MQTT_Username", QStringLiteral("conv"));
        type("MQTT_Password", QStringLiteral("secret"));
    }
    // Clicks the button and returns the window it opened.
    BrokerCheckWindow* clickTest() const {
        // The MQTT panel sits in a scroll area; scrolling the button into view lets the mouse
        // click land on it.
        dialog->panelList()->ensureWidgetVisible(testButton());
        QTest::mouseClick(testButton(), Qt::LeftButton);
        // Null when the click opened no window; the test window is a child of the editor.
        return dialog->findChild<BrokerCheckWindow*>();
    }
};

// Reads each top-level step's outcome, stored as int under OutcomeRole, in the order the steps are
// listed.
QList<StepOutcome> marks(const BrokerCheckWindow* window) {
    QList<StepOutcome> result;
    for (int i = 0; i < window->steps()->topLevelItemCount(); ++i)
        result.append(static_cast<StepOutcome>(
            window->steps()->topLevelItem(i)->data(0, BrokerCheckWindow::OutcomeRole).toInt()));
    return result;
}

// The editor with the test window beside it, as the user sees them.
void saveScreenshot(QWidget* editor, QWidget* window, const QString& path) {
    const QPixmap left = editor->grab();
    const QPixmap right = window->grab();
    // Widths add up with a 12 px gap and the height is the taller one: 600x400 beside 300x500
    // gives 912x500. Dark gray fills the gap and the shorter side.
    QPixmap both(left.width() + right.width() + 12, std::max(left.height(), right.height()));
    both.fill(Qt::darkGray);
    QPainter painter(&both);
    painter.drawPixmap(0, 0, left);
    painter.drawPixmap(left.width() + 12, 0, right);
    painter.end();
    both.save(path);
}

} // namespace

class TestBrokerCheckButton : public QObject {
    Q_OBJECT

    std::unique_ptr<MosquittoBroker> broker_;

private slots:
    // Without mosquitto the whole class skips; one broker started here serves every test.
    void initTestCase() {
        QString reason;
        if (!MosquittoBroker::available(&reason)) QSKIP(qPrintable(reason));
        broker_ = std::make_unique<MosquittoBroker>();
        QVERIFY2(broker_->start(), qPrintable(broker_->error()));
    }

    void buttonOnTheMqttPanel() {
        Editor e;
        QVERIFY(e.testButton());
        QCOMPARE(e.testButton()->text(), QStringLiteral("Test Broker Connection"));
        QVERIFY(e.dialog->panel(ParamPanel::Mqtt)->isAncestorOf(e.testButton()));
    }

    // Nothing typed was saved: the test runs on what the editor shows.
    void passingRunOfUnsavedValues() {
        Editor e;
        e.typeBroker(broker_->plainPort);
        BrokerCheckWindow* window = e.clickTest();
        QVERIFY(window);
        QVERIFY(window->isVisible());
        QCOMPARE(window->button()->text(), QStringLiteral("Cancel"));
        // The run goes on in the background; the 20 s bound covers every step against the local
        // broker.
        QTRY_VERIFY_WITH_TIMEOUT(!window->isRunning(), 20000);

        using O = StepOutcome;
        // Six steps pass, except the third, the TLS step, which is skipped because TLS is not
        // enabled. The fifth lists the subscribe grant of the one rule.
        QCOMPARE(marks(window), (QList<O>{O::Ok, O::Ok, O::Skipped, O::Ok, O::Ok, O::Ok}));
        QCOMPARE(window->summary()->text(), QStringLiteral("Every step passed."));
        QCOMPARE(window->button()->text(), QStringLiteral("OK"));
        QCOMPARE(window->steps()->topLevelItem(4)->child(0)->text(0),
                 QStringLiteral("plant/setpoint: granted QoS 1"));
        saveScreenshot(e.dialog.get(), window, QStringLiteral("/tmp/broker_test_passing.png"));

        // OK closes only the test window; the editor stays open with its typed values.
        QTest::mouseClick(window->button(), Qt::LeftButton);
        QTRY_VERIFY(!e.dialog->findChild<BrokerCheckWindow*>());
        QVERIFY(e.dialog->isVisible()); // the editor stays, the values as typed
        QCOMPARE(e.edit("MQTT_Server_URL")->text(), QStringLiteral("localhost"));
    }

    void failingRun() {
        Editor e;
        e.typeBroker(broker_->plainPort);
        // A wrong password makes the fourth step, the MQTT connection, fail. No step after it is
        // listed, so only four marks remain.
        e.type("MQTT_Password", QStringLiteral("wrong"));
        BrokerCheckWindow* window = e.clickTest();
        QTRY_VERIFY_WITH_TIMEOUT(!window->isRunning(), 20000);
        using O = StepOutcome;
        QCOMPARE(marks(window), (QList<O>{O::Ok, O::Ok, O::Skipped, O::Failed}));
        QCOMPARE(window->steps()->topLevelItem(3)->child(0)->text(0),
                 QStringLiteral("refused: not authorised"));
        QCOMPARE(window->summary()->text(), QStringLiteral("The test failed at: MQTT connection"));
        saveScreenshot(e.dialog.get(), window, QStringLiteral("/tmp/broker_test_failing.png"));
    }

    // The editor's own certificate fields name the files of the Certificates folder.
    void tlsFailureNamesTheCertificate() {
        Editor e;
        const QString folder = certificatesFolder(e.state.configurationDir);
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(QFile::copy(broker_->certificate(QStringLiteral("ca.pem")),
                            QDir(folder).filePath(QStringLiteral("ca.pem"))));
        // This port serves an expired certificate, so the run ends at the TLS step after the two
        // steps before it pass.
        e.typeBroker(broker_->expiredPort);
        for (const char* box : {"CB_TLS_Enable", "CB_TLS_En_Server_Auth"}) {
            auto* b = e.dialog->findChild<QCheckBox*>(QLatin1String(box));
            e.dialog->panelList()->ensureWidgetVisible(b);
            // Each box is clicked near its left edge, where the check indicator is drawn, after
            // scrolling it into view.
            QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(8, b->height() / 2));
            QVERIFY(b->isChecked());
        }
        // The field takes a file name from the Certificates folder, where ca.pem was copied above.
        e.type("TLS_Server_Auth_Certificate", QStringLiteral("ca.pem"));
        BrokerCheckWindow* window = e.clickTest();
        QTRY_VERIFY_WITH_TIMEOUT(!window->isRunning(), 20000);
        using O = StepOutcome;
        QCOMPARE(marks(window), (QList<O>{O::Ok, O::Ok, O::Failed}));
        QTreeWidgetItem* tls = window->steps()->topLevelItem(2);
        QVERIFY(tls->child(0)->text(0).contains(QStringLiteral("subject CN=localhost")));
        QVERIFY(tls->child(1)->text(0).startsWith(
            QStringLiteral("the broker's certificate has expired (valid until ")));
        saveScreenshot(e.dialog.get(), window, QStringLiteral("/tmp/broker_test_tls.png"));
    }

    // A broker that never answers: the editor keeps answering, and Cancel ends the test.
    void cancelWhileWaiting() {
        // Port 0 picks a free port. The server accepts connections but never answers, so the MQTT
        // connection step waits.
        QTcpServer silent;
        QVERIFY(silent.listen(QHostAddress::LocalHost, 0));
        Editor e;
        e.typeBroker(silent.serverPort());
        BrokerCheckWindow* window = e.clickTest();
        // Four listed steps means the run has reached the MQTT connection and is waiting on the
        // silent server.
        QTRY_VERIFY(window->steps()->topLevelItemCount() == 4);
        QVERIFY(window->isRunning());
        QTest::mouseClick(window->button(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!window->isRunning(), 5000);
        QCOMPARE(window->summary()->text(), QStringLiteral("The test was cancelled."));
        // After Cancel the waiting step is marked Skipped, and the window stays open to show the
        // result.
        QCOMPARE(marks(window).last(), StepOutcome::Skipped);
        QVERIFY(window->isVisible());
    }

    void closingTheEditorWhileRunning() {
        QTcpServer silent;
        QVERIFY(silent.listen(QHostAddress::LocalHost, 0));
        // Held in a unique_ptr so the editor can be destroyed mid-run by reset.
        auto e = std::make_unique<Editor>();
        e->typeBroker(silent.serverPort());
        BrokerCheckWindow* window = e->clickTest();
        QTRY_VERIFY(window->steps()->topLevelItemCount() == 4);
        e.reset(); // the window and its thread go with the editor, without waiting 10 s
    }
};

QTEST_MAIN(TestBrokerCheckButton)
#include "test_broker_check_button.moc"
