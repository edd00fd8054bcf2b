/*
 * Drives the Ethernet update dialog through Qt Test, one private slot per case, against a
 * workspace built in a temporary folder. Before each case, init writes a parameter file, an
 * updater script and a firmware file. It then builds a fresh UpdateDialog over the shared
 * AppState, a ScriptedDialogs that records every message the dialog asks for, and a ScriptedEcho
 * that answers the connection test from a script and drives the dialog's clock. A click on the
 * update button starts work that goes on after the click returns: the echo requests run on a
 * worker thread, and the updater process is watched by the event loop. So each case waits until
 * isBusy turns false before it reads the widgets, the recorded messages, the written update
 * script, the stored settings, the handover record and the updater's run count. Two cases build
 * the whole Configurator instead and replace the main window's runModal, so that step 5 opens the
 * dialog without blocking.
 */
#include "common/xml_read.h"
#include "device/start_program.h"
#include "gui_fixture.h"
#include "support/named_child.h"
#include "support/scripted_dialogs.h"
#include "support/stand_in_updater.h"
#include "support/test_support.h"
#include "support/topic_files.h"
#include "texts/text_table.h"
#include "ui/main_window/configurator.h"
#include "ui/main_window/main_window.h"
#include "ui/update/update_dialog.h"
#include "ui/update/updater_wait.h"
#include "ui/widgets/picture_button.h"
#include "workspace/app_state.h"
#include "workspace/handover_record.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSemaphore>
#include <QTest>

#include <functional>
#include <utility>

namespace {

// Answers the echo requests from a script ("R" reply, "N" no reply, "F" failure), the last
// entry repeating, and moves a fake clock on by the time-out of each request. The requests
// come from the update's worker thread: duringRequest runs there, so it may only wait for
// the test, never touch a widget.
class ScriptedEcho : public EchoClient {
public:
    // One letter per request, in order; a request past the end takes the last letter, and with an
    // empty list no letter matches, so every request counts as a failure.
    QStringList outcomes;
    // Every address asked for, in order; its size also numbers the request being answered, so the
    // tests can check both the target and the count of requests.
    QStringList targets;
    // Milliseconds of the scripted clock that pingClock hands to the dialog, so each time-out is
    // spent at once instead of in real time.
    qint64 now = 0;
    // Runs on the worker for each request, after the clock has moved on and before the answer is
    // chosen; the tests use it to block the worker or to look at what the test has seen so far.
    std::function<void()> duringRequest;

    // Worked example: with outcomes {"R","N"} and time-outs of 1000 ms, the first call gives Reply
    // and now 1000, the second gives NoReply and now 2000, and a third falls past the end and
    // takes the last letter, NoReply again, with now 3000.
    EchoOutcome echo(const QString& address, int timeoutMs) override {
        targets.append(address);
        now += timeoutMs;
        if (duringRequest) duringRequest();
        // The address was appended above, so targets.size() - 1 is the zero-based number of this
        // request; value() returns the second argument when that index is out of range.
        const QString next =
            outcomes.value(targets.size() - 1, outcomes.value(outcomes.size() - 1));
        if (next == QLatin1String("R")) return EchoOutcome::Reply;
        if (next == QLatin1String("N")) return EchoOutcome::NoReply;
        return EchoOutcome::Failure;
    }
};

// The fields the converter needs to reach its broker: without them an update warns.
const QByteArray BrokerFields = "<MQTT_Server_URL>mqtt://127.0.0.1</MQTT_Server_URL>"
                                "<MQTT_Client_ID>plant</MQTT_Client_ID>"
                                "<MQTT_Keep_Alive>60</MQTT_Keep_Alive>";

// A missing child element yields "<missing>", so a failing comparison shows plainly that the
// element is absent, which an empty text would not.
QString childText(const QDomNode& parent, const char* name) {
    return childTextOr(parent, QLatin1String(name), QStringLiteral("<missing>"));
}

} // namespace

// Qt Test calls each private slot as a case, with init before it and cleanup after it, on one
// object, so members such as the temporary folder outlive the cases and init has to clear what an
// earlier case left behind.
class TestBootDialog : public QObject {
    Q_OBJECT

    QTemporaryDir tmp_;
    // The dialog is built on this object; the tests read back what it stores into settings and
    // window after a run, and they set those fields before a showing to steer what the dialog
    // offers.
    AppState state_;
    // Holds every message the dialog raised, in order: shown keeps the kind and text of each, and
    // texts() gives the texts alone; an empty list means the run went through without a message.
    ScriptedDialogs dialogs_;
    // Handed to the dialog by address; init assigns a fresh object in place, so the address stays
    // valid across cases while the script, targets and clock start again.
    ScriptedEcho echo_;
    // Declared after the members it is built on, so it is destroyed first; cleanup resets it
    // anyway, and init builds a new one after the files it reads are written.
    std::unique_ptr<UpdateDialog> dialog_;

    // Reads the four address edits, first byte first, as a list for direct comparison with the
    // expected bytes.
    QStringList editTexts() const {
        QStringList texts;
        for (QLineEdit* edit : childRow<QLineEdit>(*dialog_, "addressByte", 4))
            texts.append(edit->text());
        return texts;
    }
    // Expects four texts; the edits are found by name and index 1 to 4.
    void setEdits(const QStringList& texts) {
        for (int i = 0; i < 4; ++i)
            child<QLineEdit>(*dialog_, "addressByte", i + 1)->setText(texts.at(i));
    }
    // One line per updater start is counted, so 0 proves that the updater was never started and 2
    // that a second click ran it again.
    int updaterRuns() const {
        return int(standInUpdaterRuns(state_.workspace.updaterProgram()).count('\n'));
    }
    // init removes this file, so its existence after a click shows that this case wrote it.
    QString scriptPath() const { return state_.workspace.updateScript(); }
    // The update runs on after the click (the echo test on a worker, the updater watched by
    // the event loop); its end is waited for here.
    void clickUpdate() {
        // A real mouse click goes through the button's signal, as a user's would; the wait that
        // follows spins the event loop, so the worker's result and the end of the updater process
        // are both delivered.
        QTest::mouseClick(child<QPushButton>(*dialog_, "updateButton"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!dialog_->isBusy(), 20000);
    }
    // A stand-in updater that runs until the file `hold` beside it is removed.
    QString holdingUpdater() {
        // The updater script written below loops, polling every 0.05 s, for as long as this file
        // exists, so the test decides when the updater ends by deleting it.
        const QString hold = QDir(tmp_.path()).filePath(QStringLiteral("hold"));
        writeTestFile(hold, "x");
        writeTestFile(state_.workspace.updaterProgram(),
                      "#!/bin/sh\nwhile [ -e '" + hold.toUtf8() + "' ]; do sleep 0.05; done\n");
        // Without the owner's execute bit, the script written above could not be started as a
        // program.
        QFile::setPermissions(state_.workspace.updaterProgram(),
                              QFile::permissions(state_.workspace.updaterProgram()) |
                                  QFile::ExeOwner);
        return hold;
    }

    // Types into whichever widget has the focus, one key at a time, as a user would.
    static void typeIntoFocus(const QString& keys) {
        // The focus is looked up again for every key, because a typed point moves it to the next
        // edit, so the keys of "192.168" land in two edits.
        for (QChar c : keys) {
            QWidget* target = QApplication::focusWidget();
            QVERIFY(target);
            QTest::keyClick(target, c.toLatin1());
        }
    }

private slots:
    // Builds each case's starting point: a workspace under the shared temporary folder, default
    // texts, a configuration named Plant with its bin folder, and fresh files.
    void init() {
        QVERIFY(tmp_.isValid());
        // A fresh AppState drops the settings and window options that the previous case stored, so
        // stored values match their defaults unless this case changes them.
        state_ = AppState();
        state_.workspace = Workspace::at(tmp_.path());
        state_.workspace.createDirectories();
        state_.texts.loadDefaults();
        state_.configurationDir =
            QDir(state_.workspace.configurationsDir).filePath(QStringLiteral("Plant"));
        QDir().mkpath(QDir(state_.configurationDir).filePath(QStringLiteral("bin")));
        // The temporary folder is shared by all cases, so the update script, the run log and the
        // topic file of an earlier case are removed here.
        QFile::remove(scriptPath());
        QFile::remove(QDir(tmp_.path()).filePath(QStringLiteral("updater-runs.txt")));
        QFile::remove(QDir(state_.configurationDir).filePath(QStringLiteral("MQTT_Set_Topic.xml")));
        // Rewritten for each case, because some cases replace the updater with a script of their
        // own or delete it.
        writeStandInUpdater(state_.workspace.updaterProgram());
        writeTestFile(state_.workspace.firmwareFile(), "firmware");
        // Step 5 compiles only a configuration that passes the checks. Its address comes
        // from a DHCP server, so the dialog starts with the last address used.
        writeTestFile(QDir(state_.configurationDir).filePath(QStringLiteral("ParGen.xml")),
                      "<Par_Gen><NTP_Poll_Time>3600</NTP_Poll_Time>"
                      "<Eth_Conn_DHCP_Cable>1</Eth_Conn_DHCP_Cable>" +
                          BrokerFields + "</Par_Gen>");
        // Messages and echo state from the previous case are dropped before the new dialog is
        // built.
        dialogs_.clear();
        echo_ = ScriptedEcho();
        // Built last, once the parameter file and settings exist, since the dialog is constructed
        // from state_ and the files it points at.
        dialog_ = std::make_unique<UpdateDialog>(state_, dialogs_);
        dialog_->setEchoClient(&echo_);
        // The dialog's time readings follow the scripted clock, so a run of requests that each
        // wait out a time-out takes no real time.
        dialog_->pingClock = [this] { return echo_.now; };
    }
    // Destroys the dialog after each case, so the next init starts from a new one rather than
    // carrying over widget state.
    void cleanup() { dialog_.reset(); }

    void networkLayoutAndTexts() {
        dialog_->show();
        // The panels are stacked without gaps: 69 + 49 + 72 + 40 + 34 = 264, and each panel's top
        // equals the sum of the heights above it, for example the options panel at 69 + 49 = 118.
        QCOMPARE(dialog_->size(), QSize(449, 264));
        const QList<QPair<QWidget*, QRect>> panels{
            {child<QFrame>(*dialog_, "titlePanel"), {0, 0, 449, 69}},
            {child<QFrame>(*dialog_, "addressPanel"), {0, 69, 449, 49}},
            {child<QFrame>(*dialog_, "optionsPanel"), {0, 118, 449, 72}},
            {child<QFrame>(*dialog_, "buttonPanel"), {0, 190, 449, 40}},
            {child<QFrame>(*dialog_, "statusPanel"), {0, 230, 449, 34}}};
        for (const auto& [panel, geometry] : panels) {
            QCOMPARE(panel->geometry(), geometry);
            QVERIFY(panel->isVisible());
        }
        QCOMPARE(dialog_->windowTitle(), QStringLiteral("Update Device by Ethernet (UDP)"));
        QCOMPARE(child<QLabel>(*dialog_, "codeLabel")->text(), QStringLiteral("QS40283"));
        QCOMPARE(child<QLabel>(*dialog_, "descriptionLabel")->text(),
                 QStringLiteral("Update Device Using the Ethernet Port"));
        QCOMPARE(child<QLabel>(*dialog_, "addressLabel")->text(),
                 QStringLiteral("Insert the IP Address of Device"));
        QCOMPARE(child<QLineEdit>(*dialog_, "addressByte", 4)->toolTip(),
                 QStringLiteral("Insert fourth byte of IP Address"));
        QCOMPARE(child<QPushButton>(*dialog_, "updateButton")->text(),
                 QStringLiteral("Execute Update Firmware"));
        QCOMPARE(child<QPushButton>(*dialog_, "cancelButton")->toolTip(),
                 QStringLiteral("Exit without to do the Update"));
        QCOMPARE(child<QCheckBox>(*dialog_, "readBackCheckBox")->text(),
                 QStringLiteral("Read Back"));
        QCOMPARE(child<QComboBox>(*dialog_, "updateOptions")->count(), 3);
        QCOMPARE(child<QComboBox>(*dialog_, "updateOptions")->itemText(0),
                 QStringLiteral("Firmware + Configuration"));
        QCOMPARE(child<QComboBox>(*dialog_, "updateOptions")->itemText(2),
                 QStringLiteral("Configuration"));
        // Each of these widgets must lie wholly inside its parent's rectangle, so none of them is
        // clipped at the fixed size.
        for (QWidget* w :
             std::initializer_list<QWidget*>{child<QLabel>(*dialog_, "addressLabel"),
                                             child<QLineEdit>(*dialog_, "addressByte", 4),
                                             child<QCheckBox>(*dialog_, "readBackCheckBox"),
                                             child<QPushButton>(*dialog_, "updateButton"),
                                             child<QPushButton>(*dialog_, "cancelButton")})
            QVERIFY2(w->parentWidget()->rect().contains(w->geometry()),
                     qPrintable(w->objectName()));

        // A new language reaches the option list (which starts again at its first entry).
        child<QComboBox>(*dialog_, "updateOptions")->setCurrentIndex(2);
        // The two entries changed here are then expected on the second update option and on the
        // update button, once applyTexts has run.
        state_.texts.setText(1016, QStringLiteral("Nur Firmware"));
        state_.texts.setText(1020, QStringLiteral("Aktualisierung starten"));
        dialog_->applyTexts();
        QCOMPARE(child<QComboBox>(*dialog_, "updateOptions")->itemText(1),
                 QStringLiteral("Nur Firmware"));
        // Refilling the option list for the new language puts the selection back on the first
        // entry, even though index 2 was chosen before.
        QCOMPARE(child<QComboBox>(*dialog_, "updateOptions")->currentIndex(), 0);
        QCOMPARE(child<QPushButton>(*dialog_, "updateButton")->text(),
                 QStringLiteral("Aktualisierung starten"));
    }

    void formShowFillsTheAddress_data() {
        QTest::addColumn<QString>("lastIpAddress");
        QTest::addColumn<QStringList>("expected");
        // Rows that do not parse as four bytes from 0 to 255 leave the edits holding these texts,
        // which setEdits puts there before the showing.
        const QStringList before{"1", "2", "3", "4"};
        QTest::newRow("fresh installation")
            << "192.168.2.205" << QStringList{"192", "168", "2", "205"};
        QTest::newRow("blanks around the parts")
            << " 10 . 0 . 0 . 1 " << QStringList{"10", "0", "0", "1"};
        QTest::newRow("three parts: edits keep their texts") << "10.0.0" << before;
        QTest::newRow("five parts") << "1.2.3.4.5" << before;
        QTest::newRow("part over 255") << "256.1.1.1" << before;
        QTest::newRow("empty") << "" << before;
    }
    // The dialog fills the edits from the stored last address when it is shown, trimming blanks
    // around each part; any unusable address leaves the edits untouched.
    void formShowFillsTheAddress() {
        QFETCH(QString, lastIpAddress);
        QFETCH(QStringList, expected);
        setEdits({"1", "2", "3", "4"});
        state_.settings.lastIpAddress = lastIpAddress;
        dialog_->show();
        QCOMPARE(editTexts(), expected);
    }

    // Without setEdits beforehand, an unusable stored address shows what the edits hold when they
    // are built: "0" in each.
    void firstShowingKeepsZeros() {
        state_.settings.lastIpAddress = QStringLiteral("10.0.0");
        dialog_->show();
        QCOMPARE(editTexts(), (QStringList{"0", "0", "0", "0"}));
    }

    // The stored option and read-back flag are applied at showing, and the focus lands on the
    // first edit with its whole text selected, ready to be typed over.
    void formShowTakesOptionsAndFocus() {
        state_.window.updateOption = 2;
        state_.window.readBack = false;
        dialog_->show();
        QVERIFY(QTest::qWaitForWindowActive(dialog_.get()));
        QCOMPARE(child<QComboBox>(*dialog_, "updateOptions")->currentIndex(), 2);
        QVERIFY(!child<QCheckBox>(*dialog_, "readBackCheckBox")->isChecked());
        QCOMPARE(QApplication::focusWidget(), child<QLineEdit>(*dialog_, "addressByte", 1));
        QCOMPARE(child<QLineEdit>(*dialog_, "addressByte", 1)->selectedText(),
                 QStringLiteral("192"));

        // Every showing starts again from the settings.
        dialog_->hide();
        // Changed while the dialog is hidden; the next showing must pick up these new values
        // rather than keep the old ones.
        state_.window.updateOption = 1;
        state_.window.readBack = true;
        dialog_->show();
        QCOMPARE(child<QComboBox>(*dialog_, "updateOptions")->currentIndex(), 1);
        QVERIFY(child<QCheckBox>(*dialog_, "readBackCheckBox")->isChecked());
    }

    void pointMovesAlongTheEdits() {
        dialog_->show();
        QVERIFY(QTest::qWaitForWindowActive(dialog_.get()));
        // Digits fill the focused edit and each point moves the focus on, so one typed address
        // spreads over the four edits and ends in the last.
        typeIntoFocus(QStringLiteral("192.168.0.10"));
        QCOMPARE(editTexts(), (QStringList{"192", "168", "0", "10"}));
        QCOMPARE(QApplication::focusWidget(), child<QLineEdit>(*dialog_, "addressByte", 4));

        // In the last edit the point is dropped and the focus stays.
        typeIntoFocus(QStringLiteral("."));
        QCOMPARE(child<QLineEdit>(*dialog_, "addressByte", 4)->text(), QStringLiteral("10"));
        QCOMPARE(QApplication::focusWidget(), child<QLineEdit>(*dialog_, "addressByte", 4));

        // A focused edit has its whole text selected. The edits take digits only, as the
        // parameter editor's address bytes do (they once took any text).
        child<QLineEdit>(*dialog_, "addressByte", 2)->setFocus(Qt::MouseFocusReason);
        // Lets the focus change be processed, so the edit can select its text before selectedText
        // is read.
        QCoreApplication::processEvents();
        QCOMPARE(child<QLineEdit>(*dialog_, "addressByte", 2)->selectedText(),
                 QStringLiteral("168"));
        // Letters and blanks are refused by the edit, so its text and the joined address stay as
        // they were.
        typeIntoFocus(QStringLiteral("a b"));
        QCOMPARE(child<QLineEdit>(*dialog_, "addressByte", 2)->text(), QStringLiteral("168"));
        // addressText joins the four edit texts with points, in edit order.
        QCOMPARE(dialog_->addressText(), QStringLiteral("192.168.0.10"));
    }

    void successWritesScriptStoresSettingsAndRunsUpdater() {
        dialog_->show();
        // The leading zero in "01" is kept: the expected target and stored address below carry the
        // byte's text unchanged, not a normalised number.
        setEdits({"127", "0", "0", "01"});
        child<QComboBox>(*dialog_, "updateOptions")->setCurrentIndex(1);
        child<QCheckBox>(*dialog_, "readBackCheckBox")->setChecked(false);
        echo_.outcomes = {"R"};
        clickUpdate();

        QCOMPARE(dialogs_.texts(), QStringList());
        // A successful test asks the same address twice, and both requests get "R" from the
        // one-letter script.
        QCOMPARE(echo_.targets, (QStringList{"127.0.0.01", "127.0.0.01"}));
        QCOMPARE(dialog_->echoResult, LastEcho::Reply);
        // Stored only after the test succeeds; the failing cases below check that these keep their
        // defaults.
        QCOMPARE(state_.settings.lastIpAddress, QStringLiteral("127.0.0.01"));
        QCOMPARE(state_.window.updateOption, 1);
        QCOMPARE(state_.window.readBack, false);

        const QDomDocument script = parseXmlFile(scriptPath());
        const QDomNode root = rootNode(script);
        QCOMPARE(root.nodeName(), QStringLiteral("Ethernet_Update"));
        QCOMPARE(childText(root, "IP_Address_Dev"), QStringLiteral("127.0.0.01"));
        const QDomNodeList operations =
            root.toElement().elementsByTagName(QStringLiteral("Operation"));
        // Option 1 yields a single operation in the script, for the file checked below, with
        // read-back 0 because the check box was cleared.
        QCOMPARE(operations.size(), 1);
        QVERIFY(
            childText(operations.at(0), "Ope_FileName").endsWith(QStringLiteral("Sim40283.sim")));
        QCOMPARE(childText(operations.at(0), "Ope_Read_Back"), QStringLiteral("0"));

        // The updater ran once and the dialog stays open with the button usable again; the status
        // line reports exit status 0 from the updater script.
        QCOMPARE(updaterRuns(), 1);
        QVERIFY(dialog_->isVisible());
        QVERIFY(child<QPushButton>(*dialog_, "updateButton")->isEnabled());
        QCOMPARE(child<QLabel>(*dialog_, "statusLabel")->text(),
                 QStringLiteral("The update program has ended. Exit status: 0"));

        // The configuration records the update, as the command line's update does.
        const HandoverRecord record = readHandoverRecord(state_.configurationDir);
        // Each run adds one record; the second click below must make the count 2, so records pile
        // up rather than replace each other.
        QCOMPARE(record.updates.size(), 1);
        QCOMPARE(record.updates.first().address, QStringLiteral("127.0.0.01"));
        QCOMPARE(record.updates.first().option, 1);
        QVERIFY(!record.updates.first().readBack);
        QVERIFY(record.updates.first().succeeded());

        // The dialog stays open for another run.
        clickUpdate();
        QCOMPARE(updaterRuns(), 2);
        QCOMPARE(readHandoverRecord(state_.configurationDir).updates.size(), 2);
    }

    void failedTestWritesNothing_data() {
        QTest::addColumn<QStringList>("outcomes");
        QTest::addColumn<int>("pingRes");
        QTest::addColumn<bool>("warning");
        QTest::addColumn<QString>("message");
        // The pingRes column holds the integer that echoResult is expected to have: 2 where a
        // reply is missing, 0 when the first request fails, and 1 when a request fails after a
        // reply.
        QTest::newRow("never a reply") << QStringList{"N"} << 2 << true << "Device Not Found!";
        QTest::newRow("one reply, then silence")
            << QStringList{"R", "N"} << 2 << true << "Device Not Found!";
        QTest::newRow("no socket / unusable address")
            << QStringList{"F"} << 0 << false << "Error!!! Check the Ip Address";
        QTest::newRow("failure after a reply")
            << QStringList{"R", "F"} << 1 << false << "Error!!! Check the Ip Address";
    }
    // Every failing test must leave nothing behind: no script, no updater run, and settings and
    // window options still at the defaults that init's fresh AppState gave them.
    void failedTestWritesNothing() {
        QFETCH(QStringList, outcomes);
        QFETCH(int, pingRes);
        QFETCH(bool, warning);
        QFETCH(QString, message);
        dialog_->show();
        setEdits({"10", "1", "2", "3"});
        child<QComboBox>(*dialog_, "updateOptions")->setCurrentIndex(2);
        child<QCheckBox>(*dialog_, "readBackCheckBox")->setChecked(false);
        echo_.outcomes = outcomes;
        clickUpdate();

        QCOMPARE(int(dialog_->echoResult), pingRes);
        QCOMPARE(dialogs_.shown.size(), 1);
        QCOMPARE(dialogs_.shown.first().kind,
                 warning ? ScriptedDialogs::Kind::Warning : ScriptedDialogs::Kind::Error);
        QCOMPARE(dialogs_.shown.first().text, message);
        QVERIFY(!QFile::exists(scriptPath()));
        QCOMPARE(updaterRuns(), 0);
        QCOMPARE(state_.settings.lastIpAddress, QStringLiteral("192.168.2.205"));
        QCOMPARE(state_.window.updateOption, 0);
        QCOMPARE(state_.window.readBack, true);
        QVERIFY(dialog_->isVisible());
    }

    // A script that cannot be written is shown and the updater is not started; the
    // settings were already stored by the successful test.
    void unwritableScriptStopsBeforeTheUpdater() {
        // A folder at the script's path makes writing the file fail.
        QVERIFY(QDir().mkpath(scriptPath())); // a folder where the file should go
        dialog_->show();
        echo_.outcomes = {"R"};
        clickUpdate();
        QCOMPARE(dialogs_.shown.size(), 1);
        QCOMPARE(dialogs_.shown.first().kind, ScriptedDialogs::Kind::Error);
        QVERIFY(dialogs_.shown.first().text.contains(QStringLiteral("Ethernet_Update.xml")));
        QCOMPARE(updaterRuns(), 0);
        QCOMPARE(state_.settings.lastIpAddress, QStringLiteral("192.168.2.205"));
        QVERIFY(child<QPushButton>(*dialog_, "updateButton")->isEnabled());
        // The temporary folder is shared and init only removes files, so this folder would
        // otherwise block the script in later cases.
        QDir(scriptPath()).removeRecursively();
    }

    // A missing updater or firmware is named before anything is tested or written (the
    // updater once started silently, or not at all, without a word).
    void missingFilesAreNamed_data() {
        QTest::addColumn<bool>("removeFirmware");
        QTest::addColumn<int>("option");
        QTest::addColumn<QString>("message");
        // The no-updater row uses option 2, so the firmware file plays no part and only the
        // updater can be named.
        QTest::newRow("no updater") << false << 2
                                    << "The update program is missing. Nothing was started. "
                                       "Missing file: ";
        QTest::newRow("no firmware, firmware + configuration")
            << true << 0
            << "The firmware file is missing, so the firmware cannot be sent. Nothing was "
               "started. Missing file: ";
        QTest::newRow("no firmware, firmware only")
            << true << 1
            << "The firmware file is missing, so the firmware cannot be sent. Nothing was "
               "started. Missing file: ";
    }
    void missingFilesAreNamed() {
        QFETCH(bool, removeFirmware);
        QFETCH(int, option);
        QFETCH(QString, message);
        // The file to delete follows the row, and its path, with native separators, ends the
        // expected message.
        const QString missing =
            removeFirmware ? state_.workspace.firmwareFile() : state_.workspace.updaterProgram();
        QVERIFY(QFile::remove(missing));
        dialog_->show();
        child<QComboBox>(*dialog_, "updateOptions")->setCurrentIndex(option);
        echo_.outcomes = {"R"};
        clickUpdate();
        QCOMPARE(dialogs_.texts(), QStringList{message + QDir::toNativeSeparators(missing)});
        QCOMPARE(dialogs_.shown.first().kind, ScriptedDialogs::Kind::Error);
        QVERIFY(!QFile::exists(scriptPath()));
        QCOMPARE(updaterRuns(), 0);
        // No echo request was made, so the files are checked before the connection test starts.
        QVERIFY(echo_.targets.isEmpty());
    }

    // Sending the configuration alone needs no firmware file.
    void configurationOnlyNeedsNoFirmware() {
        // With option 2 the missing firmware file must raise no message, and the updater still
        // runs once.
        QVERIFY(QFile::remove(state_.workspace.firmwareFile()));
        dialog_->show();
        child<QComboBox>(*dialog_, "updateOptions")->setCurrentIndex(2);
        echo_.outcomes = {"R"};
        clickUpdate();
        QCOMPARE(dialogs_.texts(), QStringList());
        QCOMPARE(updaterRuns(), 1);
    }

    // After the updater has ended the dialog says so, with its exit status.
    void theUpdatersEndIsShown() {
        // Exit status 3 must reach the status line as the number itself, not only as success or
        // failure.
        writeTestFile(state_.workspace.updaterProgram(), "#!/bin/sh\nexit 3\n");
        QFile::setPermissions(state_.workspace.updaterProgram(),
                              QFile::permissions(state_.workspace.updaterProgram()) |
                                  QFile::ExeOwner);
        dialog_->show();
        echo_.outcomes = {"R"};
        clickUpdate();
        QCOMPARE(dialogs_.texts(), QStringList());
        QCOMPARE(child<QLabel>(*dialog_, "statusLabel")->text(),
                 QStringLiteral("The update program has ended. Exit status: 3"));
        saveShot(*dialog_, QStringLiteral("update-ended-en"));
    }

    // While the test runs the window shows it, and a second click, Cancel, Escape and the
    // close box neither start anything nor close the dialog. The test holds the first echo
    // request on the worker while it acts in the window, as a user would.
    void oneTestAtATime() {
        dialog_->show();
        setEdits({"10", "0", "0", "7"});
        echo_.outcomes = {"R"};
        // inFirstRequest tells the test that the worker has reached its first request, and goOn
        // lets the worker go on; between the two, the test acts on the window while the worker is
        // held.
        QSemaphore inFirstRequest;
        QSemaphore goOn;
        // Only the first request blocks; the second one, which a successful test also makes,
        // passes straight through.
        int requestsSeen = 0; // on the worker only
        echo_.duringRequest = [&] {
            if (requestsSeen++ > 0) return;
            inFirstRequest.release();
            goOn.acquire();
        };
        QTest::mouseClick(child<QPushButton>(*dialog_, "updateButton"), Qt::LeftButton);
        // Waits up to 10 s for the worker to reach the request, after which the dialog must report
        // that it is busy and hold both buttons disabled.
        QVERIFY(inFirstRequest.tryAcquire(1, 10000));
        QVERIFY(dialog_->isBusy());
        QVERIFY(!child<QPushButton>(*dialog_, "updateButton")->isEnabled());
        QVERIFY(!child<QPushButton>(*dialog_, "cancelButton")->isEnabled());
        QCOMPARE(child<QLabel>(*dialog_, "statusLabel")->text(),
                 QStringLiteral("Testing the connection to 10.0.0.7") + QChar(0x2026));
        // Four ways of repeating the update or closing the dialog, all tried while it is busy;
        // afterwards the dialog must still be visible.
        dialog_->updateClicked();
        dialog_->reject();
        QTest::keyClick(dialog_.get(), Qt::Key_Escape);
        dialog_->close();
        QVERIFY(dialog_->isVisible());
        // Typing on while the test runs changes neither the target nor what is stored.
        child<QLineEdit>(*dialog_, "addressByte", 4)->setText(QStringLiteral("99"));
        child<QComboBox>(*dialog_, "updateOptions")->setCurrentIndex(2);
        // Without this release the worker would stay blocked in the first request and the run
        // would never end.
        goOn.release();
        QTRY_VERIFY_WITH_TIMEOUT(!dialog_->isBusy(), 20000);
        QCOMPARE(echo_.targets, (QStringList{"10.0.0.7", "10.0.0.7"}));
        QCOMPARE(state_.settings.lastIpAddress, QStringLiteral("10.0.0.7"));
        QCOMPARE(state_.window.updateOption, 0);
        QCOMPARE(childText(rootNode(parseXmlFile(scriptPath())), "IP_Address_Dev"),
                 QStringLiteral("10.0.0.7"));
        QCOMPARE(updaterRuns(), 1);
        QVERIFY(dialog_->isVisible());
        QVERIFY(!dialog_->isBusy());

        // Once idle, Cancel closes it.
        child<QPushButton>(*dialog_, "cancelButton")->click();
        QVERIFY(!dialog_->isVisible());
        QCOMPARE(dialog_->result(), int(QDialog::Rejected));
    }

    // The wait for the updater has a Cancel (its button, Escape, the close box): the dialog
    // stops waiting at once, says that the updater still runs and that the update is not
    // confirmed, and takes input again; the updater runs on, never killed.
    void cancelDuringTheUpdatersWait_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("Cancel button") << "button";
        QTest::newRow("Escape") << "escape";
    }
    void cancelDuringTheUpdatersWait() {
        QFETCH(QString, how);
        const QString hold = holdingUpdater();
        // The count of updaters left running on their own before this case; after the Cancel it
        // must be one higher.
        const int onTheirOwnBefore = programsRunningOnTheirOwn();
        dialog_->show();
        echo_.outcomes = {"R"};
        QTest::mouseClick(child<QPushButton>(*dialog_, "updateButton"), Qt::LeftButton);
        // The wait window is found as a child of the dialog by its object name; it only becomes
        // visible once the echo test has passed and the updater has started.
        auto* wait = dialog_->findChild<UpdaterWait*>(QStringLiteral("UpdaterWait"));
        QVERIFY(wait);
        QTRY_VERIFY_WITH_TIMEOUT(wait->isVisible(), 20000);
        QVERIFY(dialog_->isBusy());
        QVERIFY(!child<QPushButton>(*dialog_, "updateButton")->isEnabled());
        QCOMPARE(child<QLabel>(*wait, "waitingLabel")->text(),
                 QStringLiteral("Waiting for Ethernet_Update to end..."));
        auto* cancel = child<QPushButton>(*wait, "cancelWaitButton");
        QCOMPARE(cancel->text(), QStringLiteral("Cancel"));
        saveShot(*wait, QStringLiteral("updater-wait"));
        if (how == QLatin1String("button"))
            QTest::mouseClick(cancel, Qt::LeftButton);
        else
            QTest::keyClick(wait, Qt::Key_Escape);
        // At once, not at the time limit.
        QVERIFY(!dialog_->isBusy());
        QVERIFY(!wait->isVisible());
        QCOMPARE(child<QLabel>(*dialog_, "statusLabel")->text(),
                 state_.texts.text(TextUpdaterStillRuns));
        QCOMPARE(child<QLabel>(*dialog_, "resultLabel")->text(),
                 QStringLiteral("Update not confirmed"));
        // Cancelling leaves the updater process running: it is counted among the programs running
        // on their own until its hold file goes.
        QCOMPARE(programsRunningOnTheirOwn(), onTheirOwnBefore + 1);
        QVERIFY(child<QPushButton>(*dialog_, "updateButton")->isEnabled());
        QVERIFY(dialog_->isVisible());
        // Deleting the hold file ends the updater's loop at its next poll, and the count must drop
        // back within 10 s, so no process outlives the case.
        QFile::remove(hold);
        QTRY_COMPARE_WITH_TIMEOUT(programsRunningOnTheirOwn(), onTheirOwnBefore, 10000);
    }

    // The end of the updater is said in words, colour and an icon: success only for exit
    // status 0; any other status and a crash are failures; the same in German.
    void theVerdictIsPlain_data() {
        QTest::addColumn<QByteArray>("updater");
        QTest::addColumn<QString>("language"); // "" for English
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("colour");
        QTest::addColumn<QString>("status");
        QTest::newRow("exit 0") << QByteArray("exit 0") << ""
                                << "Update succeeded"
                                << "#2e7d32"
                                << "The update program has ended. Exit status: 0";
        QTest::newRow("exit 1") << QByteArray("exit 1") << ""
                                << "Update failed"
                                << "#c62828"
                                << "The update program has ended. Exit status: 1";
        // The shell sends itself signal 9, so the process ends by a signal rather than with an
        // exit status, and the dialog must treat that as a crash.
        QTest::newRow("crash") << QByteArray("kill -9 $$") << ""
                               << "Update failed"
                               << "#c62828"
                               << "The update program has ended abnormally.";
        QTest::newRow("exit 1, German") << QByteArray("exit 1") << "Deutsch"
                                        << "Update fehlgeschlagen"
                                        << "#c62828"
                                        << "Das Update-Programm ist beendet. Exit-Status: 1";
        // An empty status means the status line's text is not compared for this row; only the
        // verdict word, colour and icon are checked.
        QTest::newRow("exit 0, Italian") << QByteArray("exit 0") << "Italiano"
                                         << "Aggiornamento riuscito"
                                         << "#2e7d32"
                                         << "";
    }
    void theVerdictIsPlain() {
        QFETCH(QByteArray, updater);
        QFETCH(QString, language);
        QFETCH(QString, word);
        QFETCH(QString, colour);
        QFETCH(QString, status);
        // An empty language keeps the default texts loaded by init; otherwise the named language
        // file from the source tree replaces them.
        if (!language.isEmpty())
            loadLanguageFile(state_.texts, QStringLiteral(QS_TEST_DATA "/../../lang/") + language +
                                               QStringLiteral(".lng"));
        // The row's shell command becomes the whole updater, made executable below so that it can
        // be started.
        writeTestFile(state_.workspace.updaterProgram(), "#!/bin/sh\n" + updater + "\n");
        QFile::setPermissions(state_.workspace.updaterProgram(),
                              QFile::permissions(state_.workspace.updaterProgram()) |
                                  QFile::ExeOwner);
        dialog_->show();
        echo_.outcomes = {"R"};
        clickUpdate();
        QCOMPARE(dialogs_.texts(), QStringList());
        auto* result = child<QLabel>(*dialog_, "resultLabel");
        QVERIFY(result->isVisible());
        QCOMPARE(result->text(), word);
        // The colour must appear in the style sheets of both the verdict and the status line.
        QVERIFY2(result->styleSheet().contains(colour), qPrintable(result->styleSheet()));
        auto* statusLine = child<QLabel>(*dialog_, "statusLabel");
        QVERIFY2(statusLine->styleSheet().contains(colour), qPrintable(statusLine->styleSheet()));
        if (!status.isEmpty()) QCOMPARE(statusLine->text(), status);
        auto* icon = child<QLabel>(*dialog_, "resultIcon");
        QVERIFY(icon->isVisible());
        QVERIFY(!icon->pixmap().isNull());
        // Both are whole on screen, beside each other.
        QVERIFY(result->geometry().right() < statusLine->geometry().left());
        QVERIFY(result->fontMetrics().horizontalAdvance(word) <= result->width() ||
                result->wordWrap());
        saveShot(*dialog_, QStringLiteral("update-verdict-") + QTest::currentDataTag());
        // The next run starts without a verdict.
        echo_.outcomes = {"N"};
        clickUpdate();
        QVERIFY(!result->isVisible());
    }

    // The dialog offers the configuration's own address and the last one used, starting with
    // the configuration's; the bytes take at most three digits, as in the parameter editor,
    // and a byte over 255 (or empty) is named before anything is sent.
    void theAddressIsOfferedAndBounded() {
        // This parameter file sets the four address bytes and no DHCP flag, so the dialog offers
        // the configuration's address first and fills the edits with it.
        writeTestFile(QDir(state_.configurationDir).filePath(QStringLiteral("ParGen.xml")),
                      "<Par_Gen><NTP_Poll_Time>3600</NTP_Poll_Time>"
                      "<Ethernet_IP1>10</Ethernet_IP1><Ethernet_IP2>20</Ethernet_IP2>"
                      "<Ethernet_IP3>30</Ethernet_IP3><Ethernet_IP4>40</Ethernet_IP4></Par_Gen>");
        state_.settings.lastIpAddress = QStringLiteral("192.168.2.17");
        // Deleted so that its absence after the refused click proves that nothing was compiled.
        QFile::remove(ConfigurationFiles::of(state_.configurationDir).bank1);
        dialog_->show();
        QVERIFY(QTest::qWaitForWindowActive(dialog_.get()));
        QCOMPARE(editTexts(), (QStringList{"10", "20", "30", "40"}));
        auto* choices = child<QComboBox>(*dialog_, "addressChoices");
        QCOMPARE(choices->count(), 2);
        QCOMPARE(choices->itemText(0), QStringLiteral("10.20.30.40 (configuration)"));
        QCOMPARE(choices->itemText(1), QStringLiteral("192.168.2.17 (last used)"));
        // The arrow keys move between the two offers, and each choice refills the four edits.
        QTest::keyClick(choices, Qt::Key_Down);
        QCOMPARE(editTexts(), (QStringList{"192", "168", "2", "17"}));
        QTest::keyClick(choices, Qt::Key_Up);
        QCOMPARE(editTexts(), (QStringList{"10", "20", "30", "40"}));

        // "9999" stops at three digits; 999 is then named as the wrong byte.
        auto* third = child<QLineEdit>(*dialog_, "addressByte", 3);
        third->setFocus(Qt::TabFocusReason);
        // The edit takes at most three characters, so the fourth 9 is dropped and the text is 999.
        typeIntoFocus(QStringLiteral("9999"));
        QCOMPARE(third->text(), QStringLiteral("999"));
        QTest::mouseClick(child<QPushButton>(*dialog_, "updateButton"), Qt::LeftButton);
        QCOMPARE(dialogs_.texts(),
                 QStringList{"Error!!! Check the Ip Address\n\nByte 3 of the address (\"999\") "
                             "is not a number from 0 to 255."});
        // The message names byte 3, counting from 1, quotes its text, and the focus goes back to
        // that edit so it can be corrected.
        QCOMPARE(QApplication::focusWidget(), third);
        QVERIFY(echo_.targets.isEmpty());
        QVERIFY(!QFile::exists(ConfigurationFiles::of(state_.configurationDir).bank1));
        QVERIFY(!dialog_->isBusy());

        // An emptied byte is named too.
        dialogs_.clear();
        // Byte 3 is made valid again, so the empty first byte is the only fault and the one named.
        child<QLineEdit>(*dialog_, "addressByte", 1)->clear();
        third->setText(QStringLiteral("30"));
        QTest::mouseClick(child<QPushButton>(*dialog_, "updateButton"), Qt::LeftButton);
        QCOMPARE(dialogs_.texts(),
                 QStringList{"Error!!! Check the Ip Address\n\nByte 1 of the address (\"\") "
                             "is not a number from 0 to 255."});
        QVERIFY(echo_.targets.isEmpty());
    }

    // A fresh install has used no address: the default is offered without "(last used)",
    // and no update option changes it.
    void aFreshInstallHasNoLastAddress() {
        // Default settings stand for an installation that has not stored a last address yet.
        state_.settings = AppSettings();
        dialog_->show();
        auto* choices = child<QComboBox>(*dialog_, "addressChoices");
        QCOMPARE(choices->count(), 1);
        QCOMPARE(choices->itemText(0), QStringLiteral("192.168.2.205"));
        QCOMPARE(editTexts(), (QStringList{"192", "168", "2", "205"}));
    }

    // The update button says what is sent: chosen with the keyboard, "Configuration" alone
    // is no firmware update.
    void theCaptionFollowsTheOption() {
        dialog_->show();
        auto* options = child<QComboBox>(*dialog_, "updateOptions");
        auto* button = child<QPushButton>(*dialog_, "updateButton");
        options->setFocus();
        // End and Home pick the last and first options from the keyboard, and the button caption
        // changes with each.
        QTest::keyClick(options, Qt::Key_End);
        QCOMPARE(options->currentText(), QStringLiteral("Configuration"));
        QCOMPARE(button->text(), QStringLiteral("Execute Update Configuration"));
        // The button is at least as wide as its size hint, so the longer caption is shown whole.
        QVERIFY(button->width() >= button->sizeHint().width());
        QTest::keyClick(options, Qt::Key_Home);
        QCOMPARE(button->text(), QStringLiteral("Execute Update Firmware"));
    }

    // A configuration without its broker fields is sent, after the warning `compile` gives,
    // before the device is tested.
    void theBrokerWarningComesFirst() {
        // This parameter file lacks the broker fields, so the compile step warns.
        writeTestFile(QDir(state_.configurationDir).filePath(QStringLiteral("ParGen.xml")),
                      "<Par_Gen><NTP_Poll_Time>3600</NTP_Poll_Time>"
                      "<Eth_Conn_DHCP_Cable>1</Eth_Conn_DHCP_Cable></Par_Gen>");
        dialog_->show();
        setEdits({"127", "0", "0", "1"});
        echo_.outcomes = {"R"};
        // Records how many messages had been raised when the first echo request arrived; -1 would
        // mean that no request was made.
        int testsBeforeTheWarning = -1;
        echo_.duringRequest = [&] {
            if (testsBeforeTheWarning < 0) testsBeforeTheWarning = int(dialogs_.shown.size());
        };
        clickUpdate();
        QCOMPARE(dialogs_.shown.size(), 1);
        QCOMPARE(dialogs_.shown.first().kind, ScriptedDialogs::Kind::Warning);
        QVERIFY2(dialogs_.shown.first().text.contains(QStringLiteral("Server")),
                 qPrintable(dialogs_.shown.first().text));
        // Exactly one message, the warning, had appeared before the test began, and the update
        // still went on to run the updater.
        QCOMPARE(testsBeforeTheWarning, 1);
        QCOMPARE(updaterRuns(), 1);
    }

    // Subscribe rules that write the same output byte: the same warning as `compile`, before
    // the device is tested; the update goes on.
    void overlappingRulesAreWarnedFirst() {
        writeTestFile(QDir(state_.configurationDir).filePath(QStringLiteral("ParGen.xml")),
                      "<Par_Gen><NTP_Poll_Time>3600</NTP_Poll_Time>"
                      "<Eth_Conn_DHCP_Cable>1</Eth_Conn_DHCP_Cable><PROFINET_NB_IN>8"
                      "</PROFINET_NB_IN><PROFINET_NB_OUT>8</PROFINET_NB_OUT>" +
                          BrokerFields + "</Par_Gen>");
        // Each row writes one signed byte at position 3; the two rows differ only in the number
        // that replaces %1 in the topic and mnemonic.
        const QString row =
            QStringLiteral("<row Topic=\"plant/cmd/%1\" Retained=\"\" QoS=\"0\" DataType=\"SInt\" "
                           "Dimension=\"1\" Position=\"3\" IPAddress=\"\" Port=\"\" EthType=\"\" "
                           "InputTemplate=\"\" FormatHex=\"N\" Template=\"$VALUE$\" Swap=\"\" "
                           "Swap_Word=\"\" Mnemonic=\"s%1\"/>");
        writeTestFile(
            QDir(state_.configurationDir).filePath(QStringLiteral("MQTT_Set_Topic.xml")),
            topicFile(QString(), row.arg(1) + row.arg(2), QString::fromLatin1(topicOptions("N"))));
        dialog_->show();
        setEdits({"127", "0", "0", "1"});
        echo_.outcomes = {"R"};
        int testsBeforeTheWarning = -1;
        echo_.duringRequest = [&] {
            if (testsBeforeTheWarning < 0) testsBeforeTheWarning = int(dialogs_.shown.size());
        };
        clickUpdate();
        // The two rows share output byte 3, so one overlap warning names rules 1 and 2.
        QCOMPARE(dialogs_.texts(),
                 QStringList{QStringLiteral("Warning: subscribe rules 1, 2 overlap: they write "
                                            "the same bits of output bytes 3")});
        QCOMPARE(dialogs_.shown.first().kind, ScriptedDialogs::Kind::Warning);
        QCOMPARE(testsBeforeTheWarning, 1);
        QCOMPARE(updaterRuns(), 1);
    }

    // The platform's echo, to this machine only.
    void platformEchoReachesLoopback() {
        // Opening an ICMP socket may need rights this user lacks, in which case the case is
        // skipped rather than failed.
        if (!IcmpEchoClient::canOpen(IcmpEchoClient::SocketKind::Any))
            QSKIP("This system grants no ICMP socket to this user");
        // With no scripted client, the dialog's own echo is used, and the clock becomes the real
        // monotonic one, since time-outs now pass in real time.
        dialog_->setEchoClient(nullptr);
        dialog_->pingClock = monotonicMilliseconds;
        dialog_->show();
        setEdits({"127", "0", "0", "1"});
        clickUpdate();
        QCOMPARE(dialogs_.texts(), QStringList());
        QCOMPARE(dialog_->echoResult, LastEcho::Reply);
        QCOMPARE(updaterRuns(), 1);
    }

    // In the program, step 5 compiles the images first and then shows this dialog modally in
    // network mode; a language change reaches it too.
    void updateStepOpensTheDialog() {
        // Only the dialog that the Configurator builds is used in this case.
        dialog_.reset();
        state_.settings.lastIpAddress = QStringLiteral("10.1.2.3");
        Configurator program(state_, dialogs_);
        MainWindow& main = program.mainWindow();
        UpdateDialog* shown = nullptr;
        QStringList edits;
        bool compiledFirst = false;
        // Replaces the modal run, so the step does not block: the hook records which dialog came,
        // whether the images already existed, and the edits at showing, then returns Rejected.
        main.runModal = [&](QDialog& dialog) {
            shown = qobject_cast<UpdateDialog*>(&dialog);
            if (!shown) return int(QDialog::Rejected);
            compiledFirst = QFile::exists(ConfigurationFiles::of(state_.configurationDir).bank1);
            shown->show();
            for (QLineEdit* edit : childRow<QLineEdit>(*shown, "addressByte", 4))
                edits.append(edit->text());
            shown->hide();
            return int(QDialog::Rejected);
        };
        // Pressing the device-update step must compile, open the update dialog with the stored
        // last address in the edits, and raise no message.
        main.stepButtonClicked(child<PictureButton>(main, "deviceUpdateButton"));
        QCOMPARE(dialogs_.texts(), QStringList());
        QVERIFY(shown);
        QVERIFY(compiledFirst);
        QCOMPARE(edits, (QStringList{"10", "1", "2", "3"}));

        state_.texts.setText(1020, QStringLiteral("Aktualisierung starten"));
        // A language change made through the main window must reach the dialog that was shown.
        main.changeLanguage();
        QCOMPARE(child<QPushButton>(*shown, "updateButton")->text(),
                 QStringLiteral("Aktualisierung starten"));
    }

    // The status line has a row of its own: the longest status of each language is shown
    // whole (beside "Hand-over Report" it was cut to nothing, or to "Das" in German).
    void theStatusLineShowsItsWholeText() {
        dialog_->show();
        const QFontMetrics metrics(child<QLabel>(*dialog_, "statusLabel")->font());
        // Each status text gets the widest four-byte address and a trailing ellipsis appended, the
        // longest status line the dialog can show for that text.
        for (int text : {TextTesting, TextUpdaterEnded, TextUpdaterStillRuns, TextUpdaterCrashed}) {
            const QString shown = state_.texts.text(text) + QStringLiteral("255.255.255.255…");
            child<QLabel>(*dialog_, "statusLabel")->setText(shown);
            // Measured at the label's width with word wrap and a height of 1000, so the
            // rectangle's height is the room the wrapped text needs.
            const QRect needed = metrics.boundingRect(
                QRect(0, 0, child<QLabel>(*dialog_, "statusLabel")->width(), 1000),
                Qt::TextWordWrap, shown);
            QVERIFY2(needed.height() <= child<QLabel>(*dialog_, "statusLabel")->height(),
                     qPrintable(shown));
            // The label spans past the update button's x position, so the status line is wider
            // than the space to the left of the buttons.
            QVERIFY(child<QLabel>(*dialog_, "statusLabel")->width() >
                    child<QPushButton>(*dialog_, "updateButton")->x());
            // The label's top in dialog coordinates is its y within the status panel plus the
            // panel's y, and it must lie at or below the bottom of the button panel.
            QVERIFY(child<QLabel>(*dialog_, "statusLabel")->geometry().top() +
                        child<QFrame>(*dialog_, "statusPanel")->y() >=
                    child<QFrame>(*dialog_, "buttonPanel")->geometry().bottom());
        }
    }

    // Execute checks and compiles again at every press: a change made while the dialog was
    // open (a failing value, a new name) once still sent the images compiled at its opening.
    void executeChecksAndCompilesAgain_data() {
        QTest::addColumn<bool>("stillPasses");
        QTest::newRow("changed so that a check fails") << false;
        QTest::newRow("changed and still right") << true;
    }
    void executeChecksAndCompilesAgain() {
        QFETCH(bool, stillPasses);
        dialog_.reset();
        Configurator program(state_, dialogs_);
        MainWindow& main = program.mainWindow();
        // The program's own dialog gets the scripted echo and clock, so the run that the press
        // starts is scripted as in the other cases.
        UpdateDialog& update = program.updateDialog();
        update.setEchoClient(&echo_);
        update.pingClock = [this] { return echo_.now; };
        echo_.outcomes = {"R"};
        const QString bank1 = ConfigurationFiles::of(state_.configurationDir).bank1;
        const QString parGen = QDir(state_.configurationDir).filePath(QStringLiteral("ParGen.xml"));
        QByteArray atOpening;
        QByteArray atPress;
        main.runModal = [&](QDialog& dialog) {
            if (&dialog != &update) return int(QDialog::Rejected);
            update.show();
            atOpening = readTestFile(bank1);
            // The parameter file changes after the images compiled at opening were read, so only a
            // fresh compile at the press can show the change.
            writeTestFile(parGen, stillPasses
                                      ? "<Par_Gen><NTP_Poll_Time>3600</NTP_Poll_Time>"
                                        "<Eth_Conn_Device_Name>line7</Eth_Conn_Device_Name>" +
                                            BrokerFields + "</Par_Gen>"
                                      : QByteArray("<Par_Gen></Par_Gen>"));
            QTest::mouseClick(child<QPushButton>(update, "updateButton"), Qt::LeftButton);
            // The update runs on after the click: its end is waited for here.
            QDeadlineTimer deadline(20000);
            while (update.isBusy() && !deadline.hasExpired())
                QTest::qWait(10);
            atPress = readTestFile(bank1);
            update.hide();
            return int(QDialog::Rejected);
        };
        main.stepButtonClicked(child<PictureButton>(main, "deviceUpdateButton"));
        // A non-empty bank at opening proves that the step compiled before showing the dialog.
        QVERIFY(!atOpening.isEmpty());
        if (stillPasses) {
            QCOMPARE(dialogs_.texts(), QStringList());
            // The compiled bank differs from the one at opening and carries the new device name,
            // and the updater ran once.
            QVERIFY(atPress != atOpening);
            QVERIFY(atPress.contains("line7"));
            QCOMPARE(updaterRuns(), 1);
        } else {
            QCOMPARE(dialogs_.shown.size(), 1);
            // The one message must contain entry 20 of the text table, and the failed check stops
            // the run before the echo test, the script and the updater.
            QVERIFY2(dialogs_.texts().value(0).contains(state_.texts.text(20)),
                     qPrintable(dialogs_.texts().join(QLatin1Char('\n'))));
            QCOMPARE(updaterRuns(), 0);
            QVERIFY(!QFile::exists(scriptPath()));
            QCOMPARE(echo_.targets, QStringList());
        }
    }

    // Grabs the dialog for a look by eye (and checks that the grab has the client size).
    void grabForReview() {
        dialog_->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog_.get()));
        QDir().mkpath(QStringLiteral("/tmp/shots"));
        QPixmap shot = dialog_->grab();
        // The grab is measured in device pixels, so dividing by the pixel ratio compares it with
        // the dialog's logical size.
        QCOMPARE(shot.size() / shot.devicePixelRatio(), QSize(449, 264));
        shot.save(QStringLiteral("/tmp/shots/UpdateDialog.png"));
        echo_.outcomes = {"R"};
        QSemaphore inRequest;
        QSemaphore goOn;
        bool first = true; // on the worker only
        echo_.duringRequest = [&] {
            // std::exchange returns the old value and sets false, so only the first request
            // blocks.
            if (!std::exchange(first, false)) return;
            inRequest.release();
            goOn.acquire();
        };
        QTest::mouseClick(child<QPushButton>(*dialog_, "updateButton"), Qt::LeftButton);
        QVERIFY(inRequest.tryAcquire(1, 10000));
        // Taken while the worker is held in its first request, so the grab shows the dialog in its
        // testing state.
        dialog_->grab().save(QStringLiteral("/tmp/shots/UpdateDialog_testing.png"));
        goOn.release();
        QTRY_VERIFY_WITH_TIMEOUT(!dialog_->isBusy(), 20000);
    }
};

// QTEST_MAIN supplies main: it creates the application object and runs every private slot of the
// class as a test case.
QTEST_MAIN(TestBootDialog)
#include "common/text_index.h"
#include "test_update_dialog.moc"
