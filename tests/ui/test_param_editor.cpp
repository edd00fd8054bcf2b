// The communication-parameters editor: opening, OK and Cancel against ParGen.xml, the
// layout applied to the real panels, the point key, the wheel, the texts and the limits.

#include "params/comm_params_file.h"
#include "params/param_rows.h"
#include "screenshots.h"
#include "support/cli_run.h"
#include "support/named_child.h"
#include "support/scripted_dialogs.h"
#include "support/test_support.h"
#include "support/unusual_comm_params.h"
#include "ui/error_handler.h"
#include "ui/param_editor/param_category_panel.h"
#include "ui/param_editor/param_editor.h"
#include "workspace/app_state.h"
#include "workspace/configurations.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>
#include <QWindow>

#include <memory>

namespace {

using Kind = ScriptedDialogs::Kind;

// The defaults with the one value they lack to pass the checks.
CommParams passingValues() {
    // A default CommParams leaves NTP_Poll_Time empty, and the checks reject an empty poll time
    // (see missingFileOpensWithDefaults). 3600 lies inside the 0 to 10000000 seconds that its
    // error message names, so a save of these values shows no error and tests can reach the later
    // steps of OK.
    CommParams values;
    values.setValue(QStringLiteral("NTP_Poll_Time"), QStringLiteral("3600"));
    return values;
}

// The exact question the editor shows when it is closed with unsaved edits. cancelDiscardsEdits,
// escapeIsCancel and cancelAsksOnlyAfterChanges compare the recorded texts with it character for
// character, so any change to the editor's wording must be made here as well.
const QString UnsavedQuestion =
    QStringLiteral("Some changes are not saved yet. Save them? Yes: save and close. No: discard "
                   "the changes and close. Cancel: keep editing.");

// A program directory with one open configuration "Plant" and the editor created as at
// program start.
struct Editor {
    // Temporary program directory handed to startUp. It is removed when the Editor is destroyed,
    // so each test starts without a ParGen.xml; missingFileOpensWithDefaults and
    // failedSaveKeepsTheDialogOpen depend on that absence.
    QTemporaryDir dir;
    // Holds the workspace, the open configuration's paths and the text table. The editor is
    // constructed with it, and tests read texts and configurationDir from it to build expected
    // values.
    AppState state;
    // Records every message and picker the editor raises in shown, and answers from the answers
    // and pickedFiles queues. Tests fill these queues before the click that raises the question,
    // and clear() them between steps so each comparison sees only that step's messages.
    ScriptedDialogs dialogs;
    // Created in the constructor only once the configuration is open. As the last member it is
    // destroyed first, before the state and dialogs it was constructed with.
    std::unique_ptr<ParamEditor> dialog;

    // The order matters: startUp prepares the workspace whose configurationsDir is then read,
    // openConfiguration sets the paths that parGen() returns, and the editor is built last so it
    // sees an open configuration.
    Editor() {
        state.startUp(dir.path());
        createConfiguration(state.workspace.configurationsDir, QStringLiteral("Plant"));
        state.openConfiguration(QStringLiteral("Plant"));
        dialog = std::make_unique<ParamEditor>(state, dialogs);
    }

    // Path of ParGen.xml in the open configuration. The file itself need not exist: nothing writes
    // it until a test or a save does.
    QString parGen() const { return state.configurationFiles.parGen; }

    // The main window's step, leaving the dialog on screen.
    bool open() {
        // Stays false if the window never becomes exposed; every caller wraps open() in QVERIFY,
        // so that case fails the test instead of letting it drive a hidden dialog.
        bool shown = false;
        // execFor takes a callback instead of running a modal loop. Here the callback shows the
        // dialog, waits until it is exposed and returns 0 at once, which leaves the dialog on
        // screen for the test to drive. damagedFileDoesNotOpen shows that the callback is not run
        // when loading the file fails.
        dialog->execFor([&](QDialog& d) {
            d.show();
            shown = QTest::qWaitForWindowExposed(&d);
            return 0;
        });
        return shown;
    }

    template <class W = QWidget> W* widget(const QString& name) const {
        // Looks up a descendant by objectName. A missing widget stops the whole run with qFatal
        // and the name, instead of handing back a null pointer that a later call would
        // dereference.
        auto* w = dialog->findChild<W*>(name);
        if (!w) qFatal("no widget %s", qPrintable(name));
        return w;
    }
    QLineEdit* edit(const char* element) const {
        // Line edits are named "E_" followed by the ParGen.xml element, so "Ethernet_IP1" finds
        // E_Ethernet_IP1.
        return widget<QLineEdit>(QStringLiteral("E_") + QLatin1String(element));
    }
    QCheckBox* box(const char* element) const {
        // Check boxes and combo boxes share the "CB_" prefix; only the type given to findChild
        // tells them apart, so box() and list() on the same element look for different widgets.
        return widget<QCheckBox>(QStringLiteral("CB_") + QLatin1String(element));
    }
    QComboBox* list(const char* element) const {
        return widget<QComboBox>(QStringLiteral("CB_") + QLatin1String(element));
    }
    // isHidden reports only an explicit hide of the row itself, so a row counts as shown even when
    // its panel is collapsed or disabled; the tests therefore judge the layout rules apart from
    // the panels.
    bool rowShown(ParamRow row) const { return !dialog->row(row)->isHidden(); }
    // isEnabled includes the parents, so a row inside a disabled panel reports false even if the
    // row was never disabled itself.
    bool rowEnabled(ParamRow row) const { return dialog->row(row)->isEnabled(); }
    ParamCategoryPanel* panel(ParamPanel p) const { return dialog->panel(p); }
};

// Builds a wheel event at the centre of the target with no pixel delta and a vertical angle delta.
// One notch is 120 by Qt's convention, and a negative angle turns towards the user, which scrolls
// down. sendEvent delivers it at once to the widget under the imagined pointer, so the editor's
// handling of child widgets is exercised.
void sendWheel(QWidget* target, int angle) {
    const QPointF at(target->width() / 2.0, target->height() / 2.0);
    QWheelEvent wheel(at, target->mapToGlobal(at), QPoint(), QPoint(0, angle), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &wheel);
}

// Finds the row definition of NTP_Poll_Time and translates its caption through the given table,
// trimmed. Returns an empty string when no definition has that element, which would make the
// expected message in missingFileOpensWithDefaults differ.
QString pollTimeCaption(const TextTable& texts) {
    for (const ParamRowDef& def : paramRowDefs())
        if (def.element == QLatin1String("NTP_Poll_Time")) return texts.text(def.caption).trimmed();
    return {};
}

// Each character goes to whichever widget has the focus at that moment, so when the editor moves
// the focus on a point, the following digits land in the next field. toLatin1 limits the keys to
// Latin-1 characters.
void typeIntoFocus(const QString& keys) {
    for (QChar c : keys)
        QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
}

} // namespace

// QTest runs the private slots in the order they are declared; each slot ending in _data supplies
// the rows for the slot of the same name without the suffix.
class TestParamEditor : public QObject {
    Q_OBJECT
private slots:
    void creation();
    void texts();
    void languageChange();
    void pickLists();
    void inputLimits();
    void pasteIsCutAtTheLimit();
    void aPastedAddressFillsTheFourFields_data();
    void aPastedAddressFillsTheFourFields();

    void okWithoutEditsKeepsTheFile_data();
    void okWithoutEditsKeepsTheFile();
    void unlistedIndexShowsNoChoice();
    void failedCheckKeepsEverything();
    void failedCheckLeadsToTheField();
    void failedSaveKeepsTheDialogOpen();
    void changeOnDiskIsAskedAbout_data();
    void changeOnDiskIsAskedAbout();
    void cancelDiscardsEdits();
    void escapeIsCancel();
    void cancelAsksOnlyAfterChanges_data();
    void cancelAsksOnlyAfterChanges();
    void okAsksWhenNewByteCountsBreakTheTopics();
    void verdictTakesTheFileAsItIsAtTheSave();
    void damagedFileDoesNotOpen();
    void missingFileOpensWithDefaults();

    void connectionTypeForcesPanels();
    void layoutFollowsTheBoxes();
    void hiddenAndDisabledValuesAreSaved();
    void hiddenRowsTakeNoRoom();
    void collapseStateIsKept();

    void tabFollowsTheScreenTopToBottom();
    void pointKeyWalksTheChain();
    void pointKeyAtTheEndIsSwallowed();
    void wheelScrollsTheList();

    void certificateButton();
    void passwordsAreMasked();
    void undoAcrossFields();
    void screenshots();
};

void TestParamEditor::creation() {
    Editor e;
    ParamEditor& d = *e.dialog;
    // The editor starts at 460 by 700, and its minimum and maximum widths are both 460, so the
    // following resize to 700 wide is held at 460 while the height of 500 is taken.
    QCOMPARE(d.size(), QSize(460, 700));
    QCOMPARE(d.minimumWidth(), 460);
    QCOMPARE(d.maximumWidth(), 460);
    d.resize(700, 500);
    QCOMPARE(d.size(), QSize(460, 500));
    QCOMPARE(e.widget<QLabel>(QStringLiteral("codeLabel"))->text(), QStringLiteral("QS40283"));

    // Nine panels in order; the optional ones collapsed and disabled for the default
    // connection type, the other seven expanded.
    const QStringList headers = {"1. Select Device",
                                 "2. Ethernet Connection",
                                 "3. PROFIBUS",
                                 "4. MQTT",
                                 "5. Ethernet",
                                 "6. TLS (Transport Layer Security)",
                                 "7. NTP (Network Time Protocol)",
                                 "8. Wi-Fi",
                                 "9. GSM / GPRS / LTE"};
    QWidget* previous = nullptr;
    // Walks the panels by casting the index to the enum. Each panel must lie below the previous
    // one, and the indexes 7 and 8, the Wi-Fi and GSM panels, start collapsed and disabled because
    // the default connection type uses the cable only.
    for (int i = 0; i < ParamPanelCount; ++i) {
        ParamCategoryPanel* panel = d.panel(static_cast<ParamPanel>(i));
        QCOMPARE(panel->header()->text(), headers[i]);
        if (previous) QVERIFY(panel->y() > previous->y());
        previous = panel;
        const bool optional = i >= 7;
        QCOMPARE(panel->isExpanded(), !optional);
        QCOMPARE(panel->isEnabled(), !optional);
    }
    // A resizable scroll area widget follows the viewport's width, which keeps the panel list at
    // the dialog's fixed width.
    QVERIFY(d.panelList()->widgetResizable());
}

void TestParamEditor::texts() {
    Editor e;
    ParamEditor& d = *e.dialog;
    QCOMPARE(d.windowTitle(), QStringLiteral("Set Communication"));
    QCOMPARE(e.widget<QLabel>(QStringLiteral("descriptionLabel"))->text(),
             QStringLiteral("Set Communication Setting"));
    QCOMPARE(child<QPushButton>(d, "okButton")->text(), QStringLiteral("OK"));
    QCOMPARE(child<QPushButton>(d, "okButton")->toolTip(),
             QStringLiteral("Confirm and Save the current configuration"));
    QCOMPARE(child<QPushButton>(d, "cancelButton")->text(), QStringLiteral("Cancel"));
    QCOMPARE(child<QPushButton>(d, "cancelButton")->toolTip(),
             QStringLiteral("Exit and Discard the current configuration"));

    // Captions and hints of every kind of row, by their text indexes.
    const TextTable& t = e.state.texts;
    struct Caption {
        const char* label;
        int caption;
        const char* field;
        int hint;
    };
    // Caption and hint are indexes into the text table as the editor uses them. A caption of -1
    // means the row has no label to check, and a hint of -1 means the field carries no tooltip.
    const Caption captions[] = {
        {"L_DeviceType", 4248, "CB_Select_Device", 4249},
        {"L_DeviceName", 4251, "E_Eth_Conn_Device_Name", 4252},
        {"L_PrimaryDns", 4263, "E_Eth_Conn_Primary_DNS1", 4259},
        {"L_SecondaryDns", 4264, "E_Eth_Conn_Secondary_DNS4", 4268},
        {"L_Baudrate", 1961, "CB_Baudrate", 1962},
        {"L_BytesOut", 1965, "E_PROFINET_NB_OUT", 1966},
        {"L_KeepAlive", 435, "E_MQTT_Keep_Alive", 436},
        {"L_WillQoS", 447, "CB_MQTT_Will_QoS", 448},
        {"L_ConnectionMessage", 4230, "E_MQTT_Connection_Message", 4231},
        {"L_EthernetAddress", 456, "E_Ethernet_IP1", 457},
        {"L_EthernetMask", 461, "E_Ethernet_SM4", 465},
        {"L_CaCertificate", 536, "E_TLS_Client_CA_Certificate", 537},
        {"L_ClientKeyPassword", 567, "E_TLS_Client_Auth_Key_Password", 568},
        {"L_NtpPollTime", 572, "E_NTP_Poll_Time", 573},
        {"L_WiFiMode", 4248, "CB_WiFi_Type", -1}, // no hint: no tooltip
        {"L_WiFiGateway", -1, "E_WiFi_GAT2", 499},
        {"L_DhcpFirstAddress", 508, "E_WiFi_DHCP_First_IP3", 511},
        {"L_Channel", 522, "CB_WiFi_Channel", 523},
        {"L_Pin", 4151, "E_GSM_GPRS_PIN", 4152},
        {"L_MainSim", 534, "CB_GSM_GPRS_MAIN_SIM", 535},
    };
    for (const Caption& c : captions) {
        // Rows without a caption skip the label comparison; the tooltip is still compared, against
        // an empty string when the hint is -1.
        if (c.caption >= 0)
            QCOMPARE(e.widget<QLabel>(QLatin1String(c.label))->text(), t.text(c.caption));
        QCOMPARE(e.widget(QLatin1String(c.field))->toolTip(),
                 c.hint < 0 ? QString() : t.text(c.hint));
    }
    // findChildren returning nothing proves the Wi-Fi gateway row has no label widget at all, not
    // just a label with empty text.
    QVERIFY(e.dialog->findChildren<QLabel*>(QStringLiteral("L_WiFiGateway")).isEmpty());

    struct Box {
        const char* element;
        int caption;
        int hint;
    };
    // Each check box carries its own caption and hint; the same index may serve two boxes, as both
    // gateway boxes share one caption.
    const Box boxes[] = {
        {"Eth_Conn_DHCP_Cable", 4253, 4254},
        {"Eth_Conn_DHCP_WiFi", 4255, 4256},
        {"MQTT_WillFlag", 439, 440},
        {"MQTT_Enable_Single_Subscribe", 4269, 4270},
        {"Ethernet_EN_GAT", 466, 467},
        {"TLS_En_Client_Auth", 561, 562},
        {"WiFi_EN_Gateway", 466, 497},
        {"WiFi_EN_DHCP", 506, 507},
        {"GSM_GPRS_ENABLE_SECOND_SIM", 524, 525},
    };
    for (const Box& b : boxes) {
        QCOMPARE(e.box(b.element)->text(), t.text(b.caption));
        QCOMPARE(e.box(b.element)->toolTip(), t.text(b.hint));
    }
    // One literal comparison ties the indexes above to the English table, so a shifted index shows
    // up here even when the two texts it reads would still match each other.
    QCOMPARE(e.box("Eth_Conn_DHCP_Cable")->text(),
             QStringLiteral("Obtain an IP Address Automatically (DHCP for Cable Connection)"));
    QCOMPARE(e.edit("Ethernet_GAT4")->toolTip(),
             QStringLiteral("Insert Fourth byte of Default Gateway"));
    QCOMPARE(e.widget(QStringLiteral("Btn_TLS_Client_Auth_Key"))->toolTip(), t.text(566));

    // Passwords are masked, each with its eye (see passwordsAreMasked).
    for (const char* element : {"MQTT_Password", "WiFi_PWD", "TLS_Client_Auth_Key_Password",
                                "GSM_GPRS_PASSWORD", "GSM_GPRS_PASSWORD_2"})
        QCOMPARE(e.edit(element)->echoMode(), QLineEdit::Password);
}

void TestParamEditor::languageChange() {
    Editor e;
    QVERIFY(e.open());
    // Lists are moved away from their first entry before the language changes, so the reset to
    // index 0 checked below is visible.
    e.list("WiFi_Type")->setCurrentIndex(1);
    e.list("WiFi_Secure_Type")->setCurrentIndex(2);
    e.list("WiFi_Channel")->setCurrentIndex(6);

    // The table is changed in place and applyTexts is called by hand; nothing here makes the
    // editor notice the change on its own.
    TextTable& t = e.state.texts;
    t.setText(400, QStringLiteral("Kommunikation"));
    t.setText(4247, QStringLiteral("Geraet"));
    t.setText(4251, QStringLiteral("Geraetename"));
    t.setText(4252, QStringLiteral("Name des Geraets"));
    t.setText(4253, QStringLiteral("DHCP Kabel"));
    t.setText(486, QStringLiteral("Station!"));
    t.setText(488, QStringLiteral("Suche"));
    t.setText(484, QStringLiteral("Keine"));
    t.setText(483, QStringLiteral("Automatisch"));
    e.dialog->applyTexts();

    QCOMPARE(e.dialog->windowTitle(), QStringLiteral("Kommunikation"));
    QCOMPARE(e.widget<QLabel>(QStringLiteral("L_DeviceName"))->text(),
             QStringLiteral("Geraetename"));
    QCOMPARE(e.edit("Eth_Conn_Device_Name")->toolTip(), QStringLiteral("Name des Geraets"));
    QCOMPARE(e.box("Eth_Conn_DHCP_Cable")->text(), QStringLiteral("DHCP Kabel"));
    // The panel headers follow the language.
    QCOMPARE(e.panel(ParamPanel::SelectDevice)->header()->text(), QStringLiteral("1. Geraet"));
    // The lists from the text table are refilled and show their first entry again...
    QCOMPARE(e.list("WiFi_Type")->itemText(1), QStringLiteral("Station!"));
    QCOMPARE(e.list("WiFi_Channel")->itemText(0), QStringLiteral("Suche"));
    for (const char* element : {"WiFi_Type", "WiFi_Secure_Type", "WiFi_Channel"})
        QCOMPARE(e.list(element)->currentIndex(), 0);
    // ... and the access-point rows are laid out for it.
    QVERIFY(e.rowShown(ParamRow::Channel));
    // Entries that are the same in every language stay as stored; the baud rate follows.
    QCOMPARE(e.list("GSM_GPRS_AUTHTYPE")->itemText(0), QStringLiteral("Keine"));
    QCOMPARE(e.list("GSM_GPRS_AUTHTYPE")->itemText(1), QStringLiteral("PAP"));
    QCOMPARE(e.list("WiFi_Type")->itemText(0), QStringLiteral("Access Point"));
    QCOMPARE(e.widget<QComboBox>(QStringLiteral("CB_Baudrate"))->itemText(0),
             QStringLiteral("Automatisch"));
}

void TestParamEditor::pickLists() {
    Editor e;
    // Collects the entries of a list in order, so each comparison also checks the order and the
    // exact spelling, the trailing space of the first connection type included.
    auto entries = [](QComboBox* list) {
        QStringList items;
        for (int i = 0; i < list->count(); ++i)
            items.append(list->itemText(i));
        return items;
    };
    QCOMPARE(entries(e.list("Select_Device")),
             QStringList({"Only Ethernet Cable ", "Ethernet Cable + Wi-Fi",
                          "Ethernet Cable + Mobile Connection"}));
    QCOMPARE(entries(e.list("WiFi_Type")), QStringList({"Access Point", "Station"}));
    QCOMPARE(entries(e.list("WiFi_Secure_Type")), QStringList({"Unsecured", "WPA", "WPA2", "WEP"}));
    QCOMPARE(entries(e.list("WiFi_Channel")),
             QStringList({"Auto Search", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11"}));
    QCOMPARE(entries(e.list("WiFi_Max_Client")),
             QStringList({"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}));
    QCOMPARE(entries(e.list("MQTT_Will_QoS")), QStringList({"0", "1", "2"}));
    QCOMPARE(entries(e.list("GSM_GPRS_AUTHTYPE")),
             QStringList({"None", "PAP", "CHAP", "PAP or CHAP"}));
    QCOMPARE(entries(e.list("GSM_GPRS_AUTHTYPE_2")),
             QStringList({"None", "PAP", "CHAP", "PAP or CHAP"}));
    QCOMPARE(entries(e.list("GSM_GPRS_MAIN_SIM")), QStringList({"SIM 1", "SIM 2"}));
    QComboBox* baud = e.list("Baudrate");
    // The baud rate has a single automatic entry and its row cannot be changed at all.
    QCOMPARE(entries(baud), QStringList({"Auto Baudrate"}));
    QVERIFY(!e.rowEnabled(ParamRow::Baudrate));
    // No list can be edited, so each value can come only from its entries; an index outside them
    // shows no choice (see unlistedIndexShowsNoChoice).
    for (QComboBox* list : e.dialog->findChildren<QComboBox*>())
        QVERIFY(!list->isEditable());
}

void TestParamEditor::inputLimits() {
    Editor e;
    QVERIFY(e.open());
    // Key clicks into a disabled field would leave it empty, so the connection type is set first
    // to enable the SIM fields.
    e.list("Select_Device")->setCurrentIndex(2); // the SIM fields can be edited
    struct Limit {
        const char* element;
        const char* typed;
        QString kept;
    };
    // Worked limits: the device name keeps 31 characters, the 26 letters and "01234". A PIN keeps
    // digits only, up to 8: "12a34-567 89" gives "12345678", and "0000x11112222" gives "00001111".
    // User names and passwords of the SIMs keep 32 characters.
    const Limit limits[] = {
        {"Eth_Conn_Device_Name", "abcdefghijklmnopqrstuvwxyz0123456789",
         "abcdefghijklmnopqrstuvwxyz01234"},
        {"GSM_GPRS_PIN", "12a34-567 89", "12345678"},
        {"GSM_GPRS_PIN_2", "0000x11112222", "00001111"},
        {"GSM_GPRS_USERNAME", "abcdefghijklmnopqrstuvwxyz0123456789",
         "abcdefghijklmnopqrstuvwxyz012345"},
        {"GSM_GPRS_PASSWORD", "abcdefghijklmnopqrstuvwxyz0123456789",
         "abcdefghijklmnopqrstuvwxyz012345"},
        {"GSM_GPRS_USERNAME_2", "abcdefghijklmnopqrstuvwxyz0123456789",
         "abcdefghijklmnopqrstuvwxyz012345"},
        {"GSM_GPRS_PASSWORD_2", "abcdefghijklmnopqrstuvwxyz0123456789",
         "abcdefghijklmnopqrstuvwxyz012345"},
        // Unlimited elsewhere.
        {"MQTT_Client_ID", "abcdefghijklmnopqrstuvwxyz0123456789",
         "abcdefghijklmnopqrstuvwxyz0123456789"},
        {"GSM_GPRS_APN", "abcdefghijklmnopqrstuvwxyz0123456789",
         "abcdefghijklmnopqrstuvwxyz0123456789"},
    };
    for (const Limit& l : limits) {
        QLineEdit* edit = e.edit(l.element);
        // The fields start with default values, so each is cleared to let the typed text alone
        // decide what is kept.
        edit->clear();
        QTest::keyClicks(edit, QLatin1String(l.typed));
        QCOMPARE(edit->text(), l.kept);
    }
}

// A paste longer than the limit once inserted nothing at all.
void TestParamEditor::pasteIsCutAtTheLimit() {
    Editor e;
    QVERIFY(e.open());
    // The cursor is put at the end without selecting, so the paste appends to "line7-" instead of
    // replacing it.
    QLineEdit* name = e.edit("Eth_Conn_Device_Name"); // at most 31 characters
    name->setFocus();
    name->setText(QStringLiteral("line7-"));
    name->end(false);
    QApplication::clipboard()->setText(QStringLiteral("abcdefghijklmnopqrstuvwxyz0123456789"));
    QTest::keyClick(name, Qt::Key_V, Qt::ControlModifier);
    // Worked example: "line7-" takes 6 of the 31 characters, so 25 pasted characters fit, "a" to
    // "y", and the rest of the clipboard is dropped.
    QCOMPARE(name->text(), QStringLiteral("line7-abcdefghijklmnopqrstuvwxy"));
    // A digit field cuts a paste of digits the same way.
    e.list("Select_Device")->setCurrentIndex(2); // the SIM fields can be edited
    QLineEdit* pin = e.edit("GSM_GPRS_PIN");
    pin->clear();
    QApplication::clipboard()->setText(QStringLiteral("1234567890"));
    QTest::keyClick(pin, Qt::Key_V, Qt::ControlModifier);
    // Ten pasted digits are cut to the PIN's 8.
    QCOMPARE(pin->text(), QStringLiteral("12345678"));
    // A longer text loaded from the file is shown whole.
    CommParams stored;
    // The limit applies to input only: 40 characters written into the file and read again at the
    // next opening are shown whole.
    stored.setValue(QStringLiteral("Eth_Conn_Device_Name"), QString(40, QLatin1Char('h')));
    saveCommParams(e.parGen(), stored);
    e.dialog->hide();
    QVERIFY(e.open());
    QCOMPARE(e.edit("Eth_Conn_Device_Name")->text(), QString(40, QLatin1Char('h')));
}

// "127.0.0.57" pasted into any byte of an address once went whole into that one field.
void TestParamEditor::aPastedAddressFillsTheFourFields_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QStringList>("expected");
    // The pasted text is split at the points into the four byte fields of the address the target
    // field belongs to, whichever of the four was focused.
    QTest::newRow("first byte") << "Ethernet_IP1"
                                << "127.0.0.57" << QStringList{"127", "0", "0", "57"};
    QTest::newRow("third byte, spaces around") << "Ethernet_IP3"
                                               << " 10.1.22.254\n"
                                               << QStringList{"10", "1", "22", "254"};
    QTest::newRow("mask") << "Ethernet_SM2"
                          << "255.255.255.0" << QStringList{"255", "255", "255", "0"};
    // A clipboard without points fills only the target field, and the three others keep the values
    // set before the paste.
    QTest::newRow("no address: one field as before")
        << "Ethernet_IP4"
        << "77" << QStringList{"192", "168", "0", "77"};
    // Five parts are not taken as an address: the whole text goes into the target field and is
    // left for the checks at OK to reject.
    QTest::newRow("five parts: no address, taken as typed for the checks to judge")
        << "Ethernet_IP2"
        << "1.2.3.4.5" << QStringList{"192", "1.2.3.4.5", "0", "10"};
}

void TestParamEditor::aPastedAddressFillsTheFourFields() {
    QFETCH(QString, field);
    QFETCH(QString, clipboard);
    QFETCH(QStringList, expected);
    Editor e;
    QVERIFY(e.open());
    // The field names end in the byte number, so chopping one character gives the prefix:
    // "Ethernet_IP3" becomes "Ethernet_IP", and the four fields are E_Ethernet_IP1 to
    // E_Ethernet_IP4.
    const QString prefix = field.chopped(1);
    const QStringList before = {"192", "168", "0", "10"};
    for (int i = 0; i < 4; ++i)
        e.widget<QLineEdit>(QStringLiteral("E_%1%2").arg(prefix).arg(i + 1))->setText(before[i]);
    QLineEdit* target = e.widget<QLineEdit>(QStringLiteral("E_") + field);
    target->setFocus();
    // The target's text is selected so that a paste that stays in one field replaces it, as the
    // "no address" row expects.
    target->selectAll();
    QApplication::clipboard()->setText(clipboard);
    QTest::keyClick(target, Qt::Key_V, Qt::ControlModifier);
    QStringList shown;
    for (int i = 0; i < 4; ++i)
        shown << e.widget<QLineEdit>(QStringLiteral("E_%1%2").arg(prefix).arg(i + 1))->text();
    QCOMPARE(shown, expected);
}

void TestParamEditor::okWithoutEditsKeepsTheFile_data() {
    QTest::addColumn<bool>("unchosen");
    QTest::newRow("last entries") << false;
    QTest::newRow("nothing chosen") << true;
}

void TestParamEditor::okWithoutEditsKeepsTheFile() {
    QFETCH(bool, unchosen);
    Editor e;
    // unusualCommParams gives values away from the defaults; with unchosen set, the connection
    // type is one that no list entry shows.
    const CommParams written = unusualCommParams(unchosen);
    saveCommParams(e.parGen(), written);
    const QByteArray before = readTestFile(e.parGen());

    QVERIFY(e.open());
    // The dialog reads the file back to exactly the values written, including a connection type of
    // -1 and a device name longer than the 31 characters typing allows.
    QCOMPARE(e.dialog->values(), written);
    if (unchosen) QCOMPARE(e.list("Select_Device")->currentIndex(), -1);
    QCOMPARE(e.edit("Eth_Conn_Device_Name")->text().size(), 40);
    child<QPushButton>(*e.dialog, "okButton")->click();

    QCOMPARE(e.dialogs.texts(), QStringList());
    QCOMPARE(e.dialog->result(), int(QDialog::Accepted));
    QVERIFY(!e.dialog->isVisible());
    // No message, the dialog accepted and closed, and ParGen.xml byte for byte as before: OK
    // without edits leaves the file unchanged.
    QCOMPARE(readTestFile(e.parGen()), before);
}

void TestParamEditor::unlistedIndexShowsNoChoice() {
    Editor e;
    // Select_Device 7 is outside the three entries, and WiFi_Channel "x" is not a number; the poll
    // time of 5 lets the checks pass.
    writeTestFile(e.parGen(),
                  "<Par_Gen><Select_Device>7</Select_Device><WiFi_Channel>x</WiFi_Channel>"
                  "<NTP_Poll_Time>5</NTP_Poll_Time></Par_Gen>");
    QVERIFY(e.open());
    QCOMPARE(e.list("Select_Device")->currentIndex(), -1);
    // The unreadable channel shows index 1, the same entry a missing file gives (see
    // missingFileOpensWithDefaults).
    QCOMPARE(e.list("WiFi_Channel")->currentIndex(), 1);
    // Nothing chosen uses the cable only.
    QVERIFY(!e.panel(ParamPanel::WiFi)->isEnabled());
    QVERIFY(!e.panel(ParamPanel::Mobile)->isEnabled());
    child<QPushButton>(*e.dialog, "okButton")->click();
    QCOMPARE(e.dialogs.texts(), QStringList());
    // OK writes what the lists show: -1 for the unlisted connection type and 1 for the channel.
    QVERIFY(readTestFile(e.parGen()).contains("<Select_Device>-1</Select_Device>"));
    QVERIFY(readTestFile(e.parGen()).contains("<WiFi_Channel>1</WiFi_Channel>"));
}

void TestParamEditor::changeOnDiskIsAskedAbout_data() {
    QTest::addColumn<int>("answer");
    // Answers are stored as int and converted back to UserDialogs::Answer in the test.
    QTest::newRow("Yes: keep mine") << int(UserDialogs::Answer::Yes);
    QTest::newRow("No: reload theirs") << int(UserDialogs::Answer::No);
    QTest::newRow("Cancel: back to editing") << int(UserDialogs::Answer::Cancel);
}

// The command-line tool changes ParGen.xml while the editor is open: OK asks, never
// overwrites the change silently.
void TestParamEditor::changeOnDiskIsAskedAbout() {
    QFETCH(int, answer);
    Editor e;
    CommParams stored;
    // A poll time of 60 lets the checks pass, so the only question OK can raise is the one about
    // the change on disk.
    stored.setValue(QStringLiteral("NTP_Poll_Time"), QStringLiteral("60"));
    saveCommParams(e.parGen(), stored);
    QVERIFY(e.open());
    e.edit("Eth_Conn_Device_Name")->setText(QStringLiteral("mine"));
    // The command-line tool writes ParGen.xml while the editor still holds the values it loaded;
    // the file after the tool's run is kept as their version.
    const CliRun set = runCli(
        {QStringLiteral("set"), e.state.configurationDir, QStringLiteral("WiFi_SSID=theirs")});
    QCOMPARE(set.exitCode, 0);
    const QByteArray theirs = readTestFile(e.parGen());

    e.dialogs.answers = {UserDialogs::Answer(answer)};
    child<QPushButton>(*e.dialog, "okButton")->click();
    QCOMPARE(e.dialogs.shown.size(), 1);
    QCOMPARE(e.dialogs.shown.first().kind, Kind::YesNoCancel);
    QVERIFY(e.dialogs.shown.first().text.startsWith(QStringLiteral("ParGen.xml was changed")));
    const CommParams onDisk = loadCommParams(e.parGen());
    switch (UserDialogs::Answer(answer)) {
    // Yes keeps the user's values: the dialog closes and the save replaces their whole file, so
    // their SSID is gone.
    case UserDialogs::Answer::Yes:
        QVERIFY(!e.dialog->isVisible());
        QCOMPARE(onDisk.value(QStringLiteral("Eth_Conn_Device_Name")), QStringLiteral("mine"));
        QCOMPARE(onDisk.value(QStringLiteral("WiFi_SSID")), QString());
        break;
    // No reloads their file: the dialog stays open, shows their SSID and drops the user's unsaved
    // device name.
    case UserDialogs::Answer::No:
        QVERIFY(e.dialog->isVisible());
        QCOMPARE(readTestFile(e.parGen()), theirs);
        QCOMPARE(e.edit("WiFi_SSID")->text(), QStringLiteral("theirs"));
        QCOMPARE(e.edit("Eth_Conn_Device_Name")->text(), QString());
        // Now loaded: OK saves without asking again.
        e.dialogs.clear();
        child<QPushButton>(*e.dialog, "okButton")->click();
        QCOMPARE(e.dialogs.texts(), QStringList());
        QVERIFY(!e.dialog->isVisible());
        break;
    // Cancel goes back to editing: the file stays theirs and the user's edit stays in the field.
    default:
        QVERIFY(e.dialog->isVisible());
        QCOMPARE(readTestFile(e.parGen()), theirs);
        QCOMPARE(e.edit("Eth_Conn_Device_Name")->text(), QStringLiteral("mine"));
        break;
    }
}

void TestParamEditor::failedCheckKeepsEverything() {
    Editor e;
    CommParams stored;
    stored.setValue(QStringLiteral("NTP_Poll_Time"), QStringLiteral("60"));
    saveCommParams(e.parGen(), stored);
    const QByteArray before = readTestFile(e.parGen());

    QVERIFY(e.open());
    // Several valid edits are mixed with two invalid ones, the address byte 300 and the PROFIBUS
    // ID 126, and the NTP panel is collapsed by hand.
    e.edit("Eth_Conn_Device_Name")->setText(QStringLiteral("gateway-7"));
    e.box("TLS_Enable")->click();
    e.list("Select_Device")->setCurrentIndex(1);
    e.edit("Ethernet_IP1")->setText(QStringLiteral("300"));
    e.edit("PROFIBUS_ID_Device")->setText(QStringLiteral("126"));
    e.panel(ParamPanel::Ntp)->header()->click(); // collapsed by the user
    // Snapshot of every value before OK, so the comparison below shows that a failed check changes
    // no field.
    const CommParams typed = e.dialog->values();
    e.edit("Ethernet_IP3")->setFocus();

    child<QPushButton>(*e.dialog, "okButton")->click();
    // Only the first failing check is reported, the Ethernet address; the PROFIBUS error waits
    // until that one is corrected.
    QCOMPARE(e.dialogs.texts(),
             QStringList({"Error Ethernet!! IP Address 1 must be between 0 and 255"}));
    QCOMPARE(e.dialogs.shown.first().kind, Kind::Error);
    QVERIFY(e.dialog->isVisible());
    QCOMPARE(e.dialog->values(), typed);
    QCOMPARE(e.edit("Ethernet_IP1")->text(), QStringLiteral("300"));
    QVERIFY(!e.panel(ParamPanel::Ntp)->isExpanded());
    // A failed check writes nothing and keeps the user's collapse of the NTP panel.
    QCOMPARE(readTestFile(e.parGen()), before);

    // The next failure comes once the first is corrected.
    e.dialogs.clear();
    e.edit("Ethernet_IP1")->setText(QStringLiteral("10"));
    child<QPushButton>(*e.dialog, "okButton")->click();
    QCOMPARE(e.dialogs.texts(),
             QStringList({"Error PROFIBUS!! ID Device must be between 1 and 125"}));
    QCOMPARE(readTestFile(e.parGen()), before);

    e.dialogs.clear();
    // 125 is the upper bound of the ID's range, so every check now passes and the save takes all
    // the earlier edits, including the connection type and the TLS box.
    e.edit("PROFIBUS_ID_Device")->setText(QStringLiteral("125"));
    child<QPushButton>(*e.dialog, "okButton")->click();
    QCOMPARE(e.dialogs.texts(), QStringList());
    QVERIFY(!e.dialog->isVisible());
    const CommParams saved = loadCommParams(e.parGen());
    QCOMPARE(saved.value(QStringLiteral("Eth_Conn_Device_Name")), QStringLiteral("gateway-7"));
    QCOMPARE(saved.index(QStringLiteral("Select_Device")), 1);
    QVERIFY(saved.flag(QStringLiteral("TLS_Enable")));
}

// A failed check once left the user searching the nine panels for the field.
void TestParamEditor::failedCheckLeadsToTheField() {
    Editor e;
    saveCommParams(e.parGen(), passingValues());
    QVERIFY(e.open());
    // A bad Wi-Fi address, then the connection switched to cable only, which collapses and
    // disables the Wi-Fi panel.
    e.list("Select_Device")->setCurrentIndex(1);
    // With the access point type, the Wi-Fi address is checked; 300 in its second byte fails that
    // check.
    e.list("WiFi_Type")->setCurrentIndex(0); // access point: its address is checked
    QLineEdit* wifiByte = e.edit("WiFi_IP2");
    wifiByte->setText(QStringLiteral("300"));
    // Switching to cable only disables and collapses the Wi-Fi panel, yet its values are still
    // checked at OK.
    e.list("Select_Device")->setCurrentIndex(0);
    QVERIFY(!e.panel(ParamPanel::WiFi)->isEnabled());
    e.edit("MQTT_Server_URL")->setText(QStringLiteral("kept.local"));

    QTest::mouseClick(child<QPushButton>(*e.dialog, "okButton"), Qt::LeftButton);
    QCOMPARE(e.dialogs.shown.size(), 1);
    const QString message = e.dialogs.shown[0].text;
    // The message is matched loosely, by either its start or its range text, plus the added hint
    // that the value is hidden.
    QVERIFY2(message.startsWith(QStringLiteral("Error WiFi")) ||
                 message.contains(QStringLiteral("2 must be between 0 and 255")),
             qPrintable(message));
    QVERIFY2(message.contains(QStringLiteral("This value is hidden by the current settings")),
             qPrintable(message));
    // After the failure the editor enables and expands the Wi-Fi panel, puts the focus in the bad
    // byte with its text selected and scrolls it into view.
    QVERIFY(e.panel(ParamPanel::WiFi)->isEnabled());
    QVERIFY(e.panel(ParamPanel::WiFi)->isExpanded());
    QCOMPARE(QApplication::focusWidget(), wifiByte);
    QCOMPARE(wifiByte->selectedText(), QStringLiteral("300"));
    QVERIFY(!wifiByte->visibleRegion().isEmpty()); // scrolled into view

    // Corrected in place, the other edits still there: OK saves.
    QTest::keyClicks(wifiByte, QStringLiteral("30"));
    e.dialogs.clear();
    QTest::mouseClick(child<QPushButton>(*e.dialog, "okButton"), Qt::LeftButton);
    QCOMPARE(e.dialogs.texts(), QStringList());
    const CommParams saved = loadCommParams(e.parGen());
    QCOMPARE(saved.value(QStringLiteral("WiFi_IP2")), QStringLiteral("30"));
    // The save keeps both the corrected byte and the edit made before the failure.
    QCOMPARE(saved.value(QStringLiteral("MQTT_Server_URL")), QStringLiteral("kept.local"));
}

void TestParamEditor::failedSaveKeepsTheDialogOpen() {
    Editor e;
    QVERIFY(e.open());
    // A valid poll time, so the checks pass and the failure comes from writing the file.
    e.edit("NTP_Poll_Time")->setText(QStringLiteral("60"));
    // A character no XML file can hold.
    const QString clientId = QStringLiteral("id") + QChar(0x01);
    e.edit("MQTT_Client_ID")->setText(clientId);
    child<QPushButton>(*e.dialog, "okButton")->click();
    QCOMPARE(e.dialogs.shown.size(), 1);
    QCOMPARE(e.dialogs.shown.first().kind, Kind::Error);
    QVERIFY(e.dialog->isVisible());
    QCOMPARE(e.edit("MQTT_Client_ID")->text(), clientId);
    QCOMPARE(e.edit("NTP_Poll_Time")->text(), QStringLiteral("60"));
    // The editor started without a ParGen.xml, and the failed save leaves none behind; the dialog
    // keeps both typed values.
    QVERIFY(!QFileInfo::exists(e.parGen()));
}

void TestParamEditor::cancelDiscardsEdits() {
    Editor e;
    CommParams stored;
    stored.setValue(QStringLiteral("MQTT_Server_URL"), QStringLiteral("broker.local"));
    stored.setIndex(QStringLiteral("Select_Device"), 2);
    saveCommParams(e.parGen(), stored);
    const QByteArray before = readTestFile(e.parGen());

    // The same editor is closed once by Cancel and once by the window's close box, with the same
    // edits each time.
    for (const bool closeBox : {false, true}) {
        QVERIFY(e.open());
        e.edit("MQTT_Server_URL")->setText(QStringLiteral("elsewhere"));
        e.list("Select_Device")->setCurrentIndex(1);
        e.box("MQTT_WillFlag")->click();
        if (closeBox)
            e.dialog->close();
        else
            child<QPushButton>(*e.dialog, "cancelButton")->click();
        // Discard, when asked.
        QVERIFY(!e.dialog->isVisible());
        // No answer is queued, yet the dialog closes rejected and the file is unchanged: the
        // question's outcome here is a discard.
        QCOMPARE(e.dialog->result(), int(QDialog::Rejected));
        QCOMPARE(readTestFile(e.parGen()), before);

        // Reopening reloads the file: the URL, connection type 2 with its expanded mobile panel,
        // and the unchecked will flag with its hidden topic row.
        QVERIFY(e.open());
        QCOMPARE(e.edit("MQTT_Server_URL")->text(), QStringLiteral("broker.local"));
        QCOMPARE(e.list("Select_Device")->currentIndex(), 2);
        QVERIFY(!e.box("MQTT_WillFlag")->isChecked());
        QVERIFY(!e.rowShown(ParamRow::WillTopic));
        QVERIFY(e.panel(ParamPanel::Mobile)->isExpanded());
        QVERIFY(!e.panel(ParamPanel::WiFi)->isEnabled());
        // The reopened editor has no changes, so reject asks nothing; that is why exactly two
        // questions are recorded.
        e.dialog->reject();
    }
    // Each time the discarding was asked for; a reopened editor without changes asks nothing.
    QCOMPARE(e.dialogs.texts(), QStringList(2, UnsavedQuestion));
}

// Escape is Cancel: it asks about the unsaved edits (Cancel keeps editing, No closes), and
// closes at once without them.
void TestParamEditor::escapeIsCancel() {
    Editor e;
    QVERIFY(e.open());
    QLineEdit* url = e.edit("MQTT_Server_URL");
    url->setFocus();
    // The URL text is selected so the typing replaces it, giving a known unsaved edit.
    url->selectAll();
    QTest::keyClicks(url, QStringLiteral("typed"));
    // Escape raises the unsaved-changes question; Cancel keeps the dialog and the typed text.
    e.dialogs.answers = {UserDialogs::Answer::Cancel};
    QTest::keyClick(url, Qt::Key_Escape);
    QVERIFY(e.dialog->isVisible());
    QCOMPARE(url->text(), QStringLiteral("typed"));
    QCOMPARE(e.dialogs.texts(), QStringList(UnsavedQuestion));
    // The second Escape, answered No, discards and closes, making two questions in all.
    e.dialogs.answers = {UserDialogs::Answer::No};
    QTest::keyClick(url, Qt::Key_Escape);
    QVERIFY(!e.dialog->isVisible());
    QCOMPARE(e.dialogs.texts(), QStringList(2, UnsavedQuestion));

    // Reopened without edits, Escape closes at once and records no message.
    QVERIFY(e.open());
    e.dialogs.clear();
    QTest::keyClick(e.edit("MQTT_Server_URL"), Qt::Key_Escape);
    QVERIFY(!e.dialog->isVisible());
    QVERIFY(e.dialogs.shown.isEmpty());
}

void TestParamEditor::cancelAsksOnlyAfterChanges_data() {
    QTest::addColumn<bool>("closeBox");
    QTest::addColumn<int>("answer"); // UserDialogs::Answer
    QTest::newRow("Cancel, keep editing") << false << int(UserDialogs::Answer::Cancel);
    QTest::newRow("close box, keep editing") << true << int(UserDialogs::Answer::Cancel);
    QTest::newRow("Cancel, save") << false << int(UserDialogs::Answer::Yes);
    QTest::newRow("close box, save") << true << int(UserDialogs::Answer::Yes);
}
void TestParamEditor::cancelAsksOnlyAfterChanges() {
    QFETCH(bool, closeBox);
    QFETCH(int, answer);
    Editor e;
    saveCommParams(e.parGen(), passingValues());
    const QByteArray before = readTestFile(e.parGen());
    QVERIFY(e.open());
    // Nothing changed: no question.
    QTest::mouseClick(child<QPushButton>(*e.dialog, "cancelButton"), Qt::LeftButton);
    QVERIFY(!e.dialog->isVisible());
    QVERIFY(e.dialogs.shown.isEmpty());

    QVERIFY(e.open());
    QLineEdit* url = e.edit("MQTT_Server_URL");
    url->setFocus();
    url->selectAll();
    QTest::keyClicks(url, QStringLiteral("broker.plant"));
    e.dialogs.answers = {UserDialogs::Answer(answer)};
    if (closeBox)
        e.dialog->close();
    else
        QTest::mouseClick(child<QPushButton>(*e.dialog, "cancelButton"), Qt::LeftButton);
    QCOMPARE(e.dialogs.texts(), QStringList{UnsavedQuestion});
    QCOMPARE(e.dialogs.shown[0].kind, Kind::YesNoCancel);
    // Cancel keeps editing with the file untouched; Yes saves the edit and closes the dialog as
    // accepted, even when it was the close box or Cancel that started the close.
    if (UserDialogs::Answer(answer) == UserDialogs::Answer::Cancel) {
        QVERIFY(e.dialog->isVisible());
        QCOMPARE(url->text(), QStringLiteral("broker.plant"));
        QCOMPARE(readTestFile(e.parGen()), before);
    } else {
        QVERIFY(!e.dialog->isVisible());
        QCOMPARE(e.dialog->result(), int(QDialog::Accepted));
        QCOMPARE(loadCommParams(e.parGen()).value(QStringLiteral("MQTT_Server_URL")),
                 QStringLiteral("broker.plant"));
    }
}

// New byte counts that make rules of step 3 fail: OK asks; No keeps the editor and the file.
void TestParamEditor::okAsksWhenNewByteCountsBreakTheTopics() {
    Editor e;
    // One subscribe topic of four Float values at position 10; MQTT_Set_Topic.xml is written
    // beside ParGen.xml so the rules of step 3 can be judged at OK.
    writeTestFile(QDir(e.state.configurationDir).filePath(QStringLiteral("MQTT_Set_Topic.xml")),
                  "<MQTT_Set_Topic><MQTT_Publish/><MQTT_Subscribe><row Topic=\"s\" Retained=\"N\" "
                  "QoS=\"0\" DataType=\"Float\" Dimension=\"4\" Position=\"10\" Template=\"\" "
                  "Mnemonic=\"\"/></MQTT_Subscribe></MQTT_Set_Topic>");
    saveCommParams(e.parGen(), passingValues());
    const QByteArray before = readTestFile(e.parGen());
    QVERIFY(e.open());
    QLineEdit* bytesOut = e.edit("PROFINET_NB_OUT");
    bytesOut->setFocus();
    bytesOut->selectAll();
    // With 10 bytes out, position 10 fails the rule, whose message gives the range 0 to 9.
    QTest::keyClicks(bytesOut, QStringLiteral("10"));
    // No to "save anyway" keeps the dialog open and ParGen.xml as it was.
    e.dialogs.answers = {UserDialogs::Answer::No};
    QTest::mouseClick(child<QPushButton>(*e.dialog, "okButton"), Qt::LeftButton);
    QCOMPARE(e.dialogs.texts(),
             QStringList{QStringLiteral(
                 "The new byte counts no longer fit the MQTT topics of step 3:\n\nError row "
                 "1!! [MQTT Subscribe] Position must be beetween 0 and 9\n\nSave anyway? The "
                 "device cannot be updated until the topics are corrected in step 3.")});
    QVERIFY(e.dialog->isVisible());
    QCOMPARE(readTestFile(e.parGen()), before);

    // Counts that still fit ask nothing.
    e.dialogs.clear();
    bytesOut->selectAll();
    // With 14 bytes the topic fits, so OK saves without any question.
    QTest::keyClicks(bytesOut, QStringLiteral("14"));
    QTest::mouseClick(child<QPushButton>(*e.dialog, "okButton"), Qt::LeftButton);
    QVERIFY(e.dialogs.shown.isEmpty());
    QVERIFY(!e.dialog->isVisible());
    QCOMPARE(loadCommParams(e.parGen()).value(QStringLiteral("PROFINET_NB_OUT")),
             QStringLiteral("14"));
}

// The verdict on the rules is taken under the lock, on ParGen.xml as it is at the save: byte
// counts that another program changed meanwhile, and that the user's values replace, are
// judged too. Yes to "save anyway" then saves.
void TestParamEditor::verdictTakesTheFileAsItIsAtTheSave() {
    Editor e;
    writeTestFile(QDir(e.state.configurationDir).filePath(QStringLiteral("MQTT_Set_Topic.xml")),
                  "<MQTT_Set_Topic><MQTT_Publish/><MQTT_Subscribe><row Topic=\"s\" Retained=\"N\" "
                  "QoS=\"0\" DataType=\"Float\" Dimension=\"4\" Position=\"10\" Template=\"\" "
                  "Mnemonic=\"\"/></MQTT_Subscribe></MQTT_Set_Topic>");
    // The file on disk starts with 10 bytes out, the count the user's values keep since the field
    // is never edited.
    CommParams narrow = passingValues();
    narrow.setValue(QStringLiteral("PROFINET_NB_OUT"), QStringLiteral("10"));
    saveCommParams(e.parGen(), narrow);
    QVERIFY(e.open());
    e.edit("Eth_Conn_Device_Name")->setText(QStringLiteral("mine"));
    // Another program makes room for the rule.
    CommParams wide = narrow;
    wide.setValue(QStringLiteral("PROFINET_NB_OUT"), QStringLiteral("14"));
    saveCommParams(e.parGen(), wide);
    const QByteArray theirs = readTestFile(e.parGen());

    // Keep mine: my 10 bytes no longer fit the rule; No keeps theirs and the editor.
    e.dialogs.answers = {UserDialogs::Answer::Yes, UserDialogs::Answer::No};
    QTest::mouseClick(child<QPushButton>(*e.dialog, "okButton"), Qt::LeftButton);
    QCOMPARE(e.dialogs.shown.size(), 2);
    QVERIFY(e.dialogs.shown[0].text.startsWith(QStringLiteral("ParGen.xml was changed")));
    QVERIFY2(e.dialogs.shown[1].text.startsWith(
                 QStringLiteral("The new byte counts no longer fit the MQTT topics of step 3")),
             qPrintable(e.dialogs.shown[1].text));
    QVERIFY(e.dialog->isVisible());
    // With No, the file stays as the other program left it and the dialog stays open.
    QCOMPARE(readTestFile(e.parGen()), theirs);

    // Asked again, Yes saves anyway.
    e.dialogs.clear();
    e.dialogs.answers = {UserDialogs::Answer::Yes};
    // This time only one question appears, and its Yes is enough to save the user's values with
    // their 10 bytes.
    QTest::mouseClick(child<QPushButton>(*e.dialog, "okButton"), Qt::LeftButton);
    QCOMPARE(e.dialogs.shown.size(), 1);
    QVERIFY(!e.dialog->isVisible());
    const CommParams saved = loadCommParams(e.parGen());
    QCOMPARE(saved.value(QStringLiteral("PROFINET_NB_OUT")), QStringLiteral("10"));
    QCOMPARE(saved.value(QStringLiteral("Eth_Conn_Device_Name")), QStringLiteral("mine"));
}

void TestParamEditor::damagedFileDoesNotOpen() {
    Editor e;
    // The root element is never closed, so loading ParGen.xml fails.
    const QByteArray damaged = "<Par_Gen><Select_Device>1</Select_Device>";
    writeTestFile(e.parGen(), damaged);
    bool ran = false;
    // The opening throws like the topic editor's; the main window's step shows the message.
    runStep(e.dialogs, [&] {
        e.dialog->execFor([&](QDialog&) {
            ran = true;
            return int(QDialog::Accepted);
        });
    });
    // The callback never ran, the dialog never appeared, and the damaged file is left as it was.
    QVERIFY(!ran);
    QVERIFY(!e.dialog->isVisible());
    QCOMPARE(e.dialogs.shown.size(), 1);
    QCOMPARE(e.dialogs.shown.first().kind, Kind::Error);
    QVERIFY2(e.dialogs.shown.first().text.contains(QDir::toNativeSeparators(e.parGen())),
             qPrintable(e.dialogs.shown.first().text));
    QCOMPARE(readTestFile(e.parGen()), damaged);
}

void TestParamEditor::missingFileOpensWithDefaults() {
    Editor e;
    QVERIFY(e.open());
    // Without a ParGen.xml the values equal a default CommParams, while the fields show their
    // defaults: address byte 10, channel index 1 and SIM 1.
    QCOMPARE(e.dialog->values(), CommParams());
    QCOMPARE(e.edit("Ethernet_IP4")->text(), QStringLiteral("10"));
    QCOMPARE(e.list("WiFi_Channel")->currentIndex(), 1);
    QCOMPARE(e.list("GSM_GPRS_MAIN_SIM")->currentText(), QStringLiteral("SIM 1"));
    // The poll time has no usable default: its field is marked to be filled in, with a hint.
    QCOMPARE(e.dialog->fieldsMarkedToFill(), QStringList{"NTP_Poll_Time"});
    QVERIFY(e.edit("NTP_Poll_Time")->toolTip().startsWith(e.state.texts.text(1711)));
    QVERIFY(!e.edit("NTP_Poll_Time")->styleSheet().isEmpty());
    // So are the fields the converter needs to reach its broker, with a hint that saving
    // does not wait for them.
    QStringList forBroker = e.dialog->fieldsMarkedToFill(true);
    forBroker.sort();
    QCOMPARE(forBroker, (QStringList{"MQTT_Client_ID", "MQTT_Keep_Alive", "MQTT_Server_URL"}));
    QVERIFY(e.edit("MQTT_Server_URL")->toolTip().startsWith(e.state.texts.text(6606)));
    saveShot(*e.dialog, QStringLiteral("param_editor_broker_marks"));
    QVERIFY(!e.edit("MQTT_Server_URL")->styleSheet().isEmpty());
    // The empty poll time fails the checks: nothing is written, and the message says which
    // field to fill.
    child<QPushButton>(*e.dialog, "okButton")->click();
    // The check's message is followed by the text-table hint, filled with the poll time's caption
    // from pollTimeCaption.
    QCOMPARE(e.dialogs.texts(),
             QStringList({"Error NTP!! Poll Time must be between 0 and 10000000 seconds\n\n" +
                          e.state.texts.text(1710).arg(pollTimeCaption(e.state.texts))}));
    // Nothing is written while the checks fail, so the file still does not exist.
    QVERIFY(!QFileInfo::exists(e.parGen()));
    // Typing into the field takes the mark away; the value the user chose is saved.
    QTest::keyClicks(e.edit("NTP_Poll_Time"), QStringLiteral("900"));
    QCOMPARE(e.dialog->fieldsMarkedToFill(), QStringList());
    QVERIFY(e.edit("NTP_Poll_Time")->styleSheet().isEmpty());
    e.dialogs.clear();
    child<QPushButton>(*e.dialog, "okButton")->click();
    QCOMPARE(e.dialogs.texts(), QStringList());
    QCOMPARE(loadCommParams(e.parGen()).value(QStringLiteral("NTP_Poll_Time")),
             QStringLiteral("900"));
}

void TestParamEditor::connectionTypeForcesPanels() {
    Editor e;
    QVERIFY(e.open());
    ParamCategoryPanel* wifi = e.panel(ParamPanel::WiFi);
    ParamCategoryPanel* mobile = e.panel(ParamPanel::Mobile);
    QComboBox* type = e.list("Select_Device");

    // Index 1 is cable and Wi-Fi: the Wi-Fi panel is expanded and enabled, the mobile panel
    // collapsed and disabled.
    type->setCurrentIndex(1);
    QVERIFY(wifi->isExpanded() && wifi->isEnabled());
    QVERIFY(!mobile->isExpanded() && !mobile->isEnabled());
    QVERIFY(e.box("Eth_Conn_DHCP_WiFi")->isEnabled());

    type->setCurrentIndex(0);
    QVERIFY(!wifi->isExpanded() && !wifi->isEnabled());
    QVERIFY(!mobile->isExpanded() && !mobile->isEnabled());
    QVERIFY(!e.box("Eth_Conn_DHCP_WiFi")->isEnabled());
    // For cable only the header is disabled too, so clicking it cannot expand the disabled panel.
    QVERIFY(!wifi->header()->isEnabled()); // the header cannot expand it

    type->setCurrentIndex(2);
    QVERIFY(!wifi->isExpanded() && !wifi->isEnabled());
    QVERIFY(mobile->isExpanded() && mobile->isEnabled());

    // The user's collapse of the enabled Wi-Fi panel lasts only until the next layout.
    type->setCurrentIndex(1);
    wifi->header()->click();
    QVERIFY(!wifi->isExpanded());
    // A click on the TLS box lays the panels out again, which expands the Wi-Fi panel the user had
    // collapsed.
    e.box("TLS_Enable")->click();
    QVERIFY(wifi->isExpanded());
    // The other boxes do not lay out again.
    wifi->header()->click();
    e.box("Eth_Conn_Enable_DNS")->click();
    e.box("Ethernet_EN_GAT")->click();
    QVERIFY(!wifi->isExpanded());
    // Expanding the MQTT panel does.
    ParamCategoryPanel* mqtt = e.panel(ParamPanel::Mqtt);
    // Collapsing the MQTT panel leaves the Wi-Fi panel collapsed; expanding it again lays out and
    // expands Wi-Fi too.
    mqtt->header()->click();
    QVERIFY(!mqtt->isExpanded());
    QVERIFY(!wifi->isExpanded());
    mqtt->header()->click();
    QVERIFY(mqtt->isExpanded());
    QVERIFY(wifi->isExpanded());
}

void TestParamEditor::layoutFollowsTheBoxes() {
    Editor e;
    QVERIFY(e.open());
    e.list("Select_Device")->setCurrentIndex(1);

    // Access point: the password with a security, the DHCP rows with their box.
    QVERIFY(!e.rowShown(ParamRow::WiFiPassword));
    e.list("WiFi_Secure_Type")->setCurrentIndex(1);
    QVERIFY(e.rowShown(ParamRow::WiFiPassword));
    QVERIFY(!e.rowShown(ParamRow::LeaseTime));
    e.box("WiFi_EN_DHCP")->click();
    QVERIFY(e.rowShown(ParamRow::LeaseTime) && e.rowShown(ParamRow::DhcpFirstAddress));

    // Station: DHCP for Wi-Fi decides whether the address can be edited.
    e.list("WiFi_Type")->setCurrentIndex(1);
    QVERIFY(!e.rowShown(ParamRow::SecureType) && !e.rowShown(ParamRow::Channel));
    QVERIFY(e.rowShown(ParamRow::WiFiPassword));
    QVERIFY(e.edit("WiFi_IP1")->isEnabled());
    // In station mode DHCP for Wi-Fi disables the address fields and the gateway box.
    e.box("Eth_Conn_DHCP_WiFi")->click();
    QVERIFY(!e.edit("WiFi_IP1")->isEnabled() && !e.box("WiFi_EN_Gateway")->isEnabled());
    // Without a Wi-Fi connection the box cannot be changed, but its tick still counts.
    e.list("Select_Device")->setCurrentIndex(0);
    QVERIFY(!e.box("Eth_Conn_DHCP_WiFi")->isEnabled());
    QVERIFY(e.box("Eth_Conn_DHCP_WiFi")->isChecked());
    QVERIFY(!e.rowEnabled(ParamRow::WiFiAddress));

    // TLS rows.
    QVERIFY(!e.rowShown(ParamRow::ServerAuth));
    // TLS shows the two authentication rows; each of their boxes shows its own certificate or key
    // rows, and TLS off hides them again.
    e.box("TLS_Enable")->click();
    QVERIFY(e.rowShown(ParamRow::ServerAuth) && e.rowShown(ParamRow::ClientAuth));
    QVERIFY(!e.rowShown(ParamRow::ServerCertificate));
    e.box("TLS_En_Server_Auth")->click();
    QVERIFY(e.rowShown(ParamRow::ServerCertificate));
    e.box("TLS_En_Client_Auth")->click();
    QVERIFY(e.rowShown(ParamRow::ClientKey) && e.rowShown(ParamRow::CaCertificate));
    e.box("TLS_Enable")->click();
    QVERIFY(!e.rowShown(ParamRow::ServerCertificate) && !e.rowShown(ParamRow::ClientKey));

    // Second SIM.
    e.list("Select_Device")->setCurrentIndex(2);
    QVERIFY(!e.rowShown(ParamRow::MainSim));
    e.box("GSM_GPRS_ENABLE_SECOND_SIM")->click();
    QVERIFY(e.rowShown(ParamRow::MainSim) && e.rowShown(ParamRow::Pin2));

    // Cable DHCP.
    e.box("Eth_Conn_DHCP_Cable")->click();
    for (const char* element : {"Ethernet_IP1", "Ethernet_SM4", "Ethernet_GAT2"})
        QVERIFY(!e.edit(element)->isEnabled());
    QVERIFY(!e.box("Ethernet_EN_GAT")->isEnabled());
    QVERIFY(e.rowShown(ParamRow::EthernetAddress));
}

void TestParamEditor::hiddenAndDisabledValuesAreSaved() {
    Editor e;
    QVERIFY(e.open());
    e.edit("NTP_Poll_Time")->setText(QStringLiteral("60"));
    // The will topic is typed, then the flag is cleared again, which hides the row but keeps its
    // text.
    e.box("MQTT_WillFlag")->click();
    e.edit("MQTT_Will_Topic_Name")->setText(QStringLiteral("last/will"));
    e.box("MQTT_WillFlag")->click();
    QVERIFY(!e.rowShown(ParamRow::WillTopic));
    // The Wi-Fi password is typed under a security type, then hidden by choosing the first
    // security entry.
    e.list("WiFi_Secure_Type")->setCurrentIndex(2);
    e.edit("WiFi_PWD")->setText(QStringLiteral("secret"));
    e.list("WiFi_Secure_Type")->setCurrentIndex(0);
    QVERIFY(!e.rowShown(ParamRow::WiFiPassword));
    e.edit("Ethernet_IP4")->setText(QStringLiteral("77"));
    // Cable DHCP disables the address byte already set to 77.
    e.box("Eth_Conn_DHCP_Cable")->click();

    child<QPushButton>(*e.dialog, "okButton")->click();
    QCOMPARE(e.dialogs.texts(), QStringList());
    const QByteArray file = readTestFile(e.parGen());
    // The save writes hidden and disabled values as they were typed, alongside the cleared will
    // flag.
    QVERIFY(file.contains("<MQTT_WillFlag>0</MQTT_WillFlag>"));
    QVERIFY(file.contains("<MQTT_Will_Topic_Name>last/will</MQTT_Will_Topic_Name>"));
    QVERIFY(file.contains("<WiFi_PWD>secret</WiFi_PWD>"));
    QVERIFY(file.contains("<Ethernet_IP4>77</Ethernet_IP4>"));

    // Disabled fields are still checked.
    QVERIFY(e.open());
    QVERIFY(!e.edit("Ethernet_IP4")->isEnabled());
    e.edit("Ethernet_IP4")->clear();
    child<QPushButton>(*e.dialog, "okButton")->click();
    // An emptied field is named as one to fill in, and marked.
    QCOMPARE(e.dialogs.texts(),
             QStringList({"Error Ethernet!! IP Address 4 must be between 0 and 255\n\n" +
                          e.state.texts.text(1710).arg(QStringLiteral("IP Address"))}));
    QCOMPARE(e.dialog->fieldsMarkedToFill(), QStringList{"Ethernet_IP4"});
    QVERIFY(e.dialog->isVisible());
}

void TestParamEditor::hiddenRowsTakeNoRoom() {
    Editor e;
    QVERIFY(e.open());
    ParamCategoryPanel* mqtt = e.panel(ParamPanel::Mqtt);
    // Heights come from the panel's size hint, so only rows that are shown count.
    const int without = mqtt->sizeHint().height();
    e.box("MQTT_WillFlag")->click();
    const int with = mqtt->sizeHint().height();
    // Worked number: the will flag shows 4 rows of 28 pixels each, so the hint grows by 112
    // pixels, which means hidden rows add nothing.
    QCOMPARE(with - without, 4 * 28);
    QCOMPARE(e.dialog->row(ParamRow::WillTopic)->height(), 28);
}

void TestParamEditor::collapseStateIsKept() {
    Editor e;
    QVERIFY(e.open());
    // The collapse of two panels is kept by the editor object across reject and the next opening;
    // a panel left alone stays expanded.
    e.panel(ParamPanel::Ntp)->header()->click();
    e.panel(ParamPanel::Profibus)->header()->click();
    e.dialog->reject();
    QVERIFY(e.open());
    QVERIFY(!e.panel(ParamPanel::Ntp)->isExpanded());
    QVERIFY(!e.panel(ParamPanel::Profibus)->isExpanded());
    QVERIFY(e.panel(ParamPanel::Tls)->isExpanded());
    e.panel(ParamPanel::Ntp)->header()->click();
    QVERIFY(e.panel(ParamPanel::Ntp)->isExpanded());
}

// The nine headers once took the first nine Tab presses before any field.
void TestParamEditor::tabFollowsTheScreenTopToBottom() {
    Editor e;
    QVERIFY(e.open());
    // The window must be active for the Tab key sent to its handle to move the focus between the
    // widgets.
    e.dialog->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(e.dialog.get()));
    e.panel(ParamPanel::SelectDevice)->header()->setFocus();
    QCOMPARE(QApplication::focusWidget(), e.panel(ParamPanel::SelectDevice)->header());
    QWidget* list = e.dialog->panelList()->widget();
    QList<QWidget*> visited{QApplication::focusWidget()};
    // At most 300 presses, so a focus cycle that never reaches OK ends the loop instead of hanging
    // the test.
    for (int i = 0;
         i < 300 && QApplication::focusWidget() != child<QPushButton>(*e.dialog, "okButton"); ++i) {
        QTest::keyClick(e.dialog->windowHandle(), Qt::Key_Tab);
        visited.append(QApplication::focusWidget());
    }
    QCOMPARE(visited.last(), child<QPushButton>(*e.dialog, "okButton"));
    QVERIFY(visited.size() > 20);
    // The press after the first header lands on the connection type, so no header takes a Tab
    // before the first field.
    QCOMPARE(visited[1], static_cast<QWidget*>(e.list("Select_Device")));
    // The last visited widget, the OK button, is left out: it lies outside the panel list, so it
    // cannot be mapped into the list's coordinates.
    for (qsizetype i = 1; i + 1 < visited.size(); ++i) {
        const int top = visited[i - 1]->mapTo(list, QPoint(0, 0)).y();
        const int next = visited[i]->mapTo(list, QPoint(0, 0)).y();
        // Two pixels of tolerance let widgets on the same row, whose tops differ slightly, follow
        // one another.
        QVERIFY2(next >= top - 2,
                 qPrintable(visited[i - 1]->objectName() + " then " + visited[i]->objectName()));
    }
}

void TestParamEditor::pointKeyWalksTheChain() {
    Editor e;
    QVERIFY(e.open());
    for (const char* element : {"Ethernet_IP1", "Ethernet_IP2", "Ethernet_IP3", "Ethernet_IP4"})
        e.edit(element)->clear();
    e.edit("Ethernet_IP1")->setFocus();
    QApplication::setActiveWindow(e.dialog.get());
    QVERIFY(QTest::qWaitForWindowActive(e.dialog.get()));
    typeIntoFocus(QStringLiteral("192.168.0.10"));
    QCOMPARE(e.edit("Ethernet_IP1")->text(), QStringLiteral("192"));
    QCOMPARE(e.edit("Ethernet_IP2")->text(), QStringLiteral("168"));
    QCOMPARE(e.edit("Ethernet_IP3")->text(), QStringLiteral("0"));
    QCOMPARE(e.edit("Ethernet_IP4")->text(), QStringLiteral("10"));
    QCOMPARE(QApplication::focusWidget(), e.edit("Ethernet_IP4"));

    // The chain goes on into the mask and the gateway, and from one DNS row to the next.
    typeIntoFocus(QStringLiteral("."));
    QCOMPARE(QApplication::focusWidget(), e.edit("Ethernet_SM1"));
    e.edit("Eth_Conn_Primary_DNS4")->setFocus();
    typeIntoFocus(QStringLiteral("."));
    QCOMPARE(QApplication::focusWidget(), e.edit("Eth_Conn_Secondary_DNS1"));
    // The DNS byte keeps its default of 8: the point moved the focus without being inserted.
    QCOMPARE(e.edit("Eth_Conn_Primary_DNS4")->text(), QStringLiteral("8"));
}

void TestParamEditor::pointKeyAtTheEndIsSwallowed() {
    Editor e;
    QVERIFY(e.open());
    QApplication::setActiveWindow(e.dialog.get());
    QVERIFY(QTest::qWaitForWindowActive(e.dialog.get()));
    // The last gateway byte and the last secondary DNS byte end their chains: the point is neither
    // inserted nor moves the focus.
    for (const char* last : {"Ethernet_GAT4", "Eth_Conn_Secondary_DNS4"}) {
        e.edit(last)->setFocus();
        e.edit(last)->end(false);
        typeIntoFocus(QStringLiteral("."));
        QCOMPARE(QApplication::focusWidget(), e.edit(last));
        QVERIFY(!e.edit(last)->text().contains(QLatin1Char('.')));
    }
    // A field outside the chains takes the point as any other character.
    e.edit("MQTT_Server_URL")->setFocus();
    typeIntoFocus(QStringLiteral("a.b"));
    QCOMPARE(e.edit("MQTT_Server_URL")->text(), QStringLiteral("a.b"));

    // The next field cannot take the focus: the point is swallowed and the focus stays.
    e.list("Select_Device")->setCurrentIndex(1);
    e.list("WiFi_Secure_Type")->setCurrentIndex(0);
    e.box("WiFi_EN_DHCP")->click();
    QLineEdit* lastByte = e.edit("WiFi_DHCP_First_IP4");
    lastByte->setFocus();
    // The mask's first byte, the next field in the chain, is disabled by hand so the focus cannot
    // move to it.
    e.edit("WiFi_DHCP_SM1")->setEnabled(false);
    typeIntoFocus(QStringLiteral("."));
    QCOMPARE(QApplication::focusWidget(), lastByte);
}

void TestParamEditor::wheelScrollsTheList() {
    Editor e;
    QVERIFY(e.open());
    // A height of 400 makes the list scroll; the assertion below ensures the steps up to 9 are not
    // clamped by the bar's maximum.
    e.dialog->resize(460, 400);
    QApplication::processEvents();
    QScrollBar* bar = e.dialog->panelList()->verticalScrollBar();
    QVERIFY(bar->maximum() > 12 * bar->singleStep());
    QComboBox* type = e.list("Select_Device");

    // wheelScrollLines defaults to the application setting and can be replaced, as the lambda
    // below does, to fix the lines per notch.
    QCOMPARE(e.dialog->wheelScrollLines(), QApplication::wheelScrollLines());
    int lines = 3;
    e.dialog->wheelScrollLines = [&lines] { return lines; };
    // Worked numbers with 3 lines per notch: -120 scrolls 3 steps, -240 another 6 for 9, and +120
    // back to 6.
    sendWheel(type, -120); // towards the user: down
    QCOMPARE(bar->value(), 3 * bar->singleStep());
    // The wheel scrolls the list instead of changing the connection type under the pointer.
    QCOMPARE(type->currentIndex(), 0); // the list under the pointer did not change
    sendWheel(e.edit("Eth_Conn_Device_Name"), -240);
    QCOMPARE(bar->value(), 9 * bar->singleStep());
    sendWheel(e.dialog->panelList()->viewport(), 120);
    QCOMPARE(bar->value(), 6 * bar->singleStep());
    // Half notches add up.
    sendWheel(type, -60);
    QCOMPARE(bar->value(), 6 * bar->singleStep());
    sendWheel(type, -60);
    QCOMPARE(bar->value(), 9 * bar->singleStep());

    // With 1 line per notch, +120 goes up one step to 8; with 0 lines a notch does not move the
    // bar at all.
    lines = 1;
    sendWheel(type, 120);
    QCOMPARE(bar->value(), 8 * bar->singleStep());
    lines = 0;
    sendWheel(type, -120);
    QCOMPARE(bar->value(), 8 * bar->singleStep());
    QCOMPARE(type->currentIndex(), 0);
}

// A picked certificate is copied into the configuration at OK, not at the pick: Cancel
// (discarding) once left the copy behind.
void TestParamEditor::certificateButton() {
    Editor e;
    QVERIFY(e.open());
    QTemporaryDir elsewhere;
    const QString picked = QDir(elsewhere.path()).filePath(QStringLiteral("ca.pem"));
    writeTestFile(picked, "-----BEGIN CERTIFICATE-----\n");
    const QString folder = QDir(e.state.configurationDir).filePath(QStringLiteral("Certificates"));
    const QString copy = QDir(folder).filePath(QStringLiteral("ca.pem"));

    // Picked, then discarded: nothing copied.
    e.dialogs.pickedFiles = {picked};
    QTest::mouseClick(e.widget<QToolButton>(QStringLiteral("Btn_TLS_Client_CA_Certificate")),
                      Qt::LeftButton);
    // Without a Certificates folder the picker starts in the configuration folder.
    QCOMPARE(e.dialogs.last(Kind::OpenFile), e.state.configurationDir); // no folder made yet
    QCOMPARE(e.edit("TLS_Client_CA_Certificate")->text(), QStringLiteral("ca.pem"));
    QVERIFY(!QFileInfo::exists(copy));
    // No discards the pick: neither the copy nor the folder is made.
    e.dialogs.answers = {UserDialogs::Answer::No}; // discard the changes
    QTest::mouseClick(child<QPushButton>(*e.dialog, "cancelButton"), Qt::LeftButton);
    QVERIFY(!e.dialog->isVisible());
    QVERIFY(!QFileInfo::exists(copy));
    QVERIFY(!QFileInfo::exists(folder));

    // Picked, then OK: copied with the save.
    QVERIFY(e.open());
    // A valid poll time lets OK save, and the save copies the picked file into Certificates.
    e.edit("NTP_Poll_Time")->setText(QStringLiteral("3600"));
    e.dialogs.pickedFiles = {picked};
    QTest::mouseClick(e.widget<QToolButton>(QStringLiteral("Btn_TLS_Client_CA_Certificate")),
                      Qt::LeftButton);
    QVERIFY(!QFileInfo::exists(copy));
    QTest::mouseClick(child<QPushButton>(*e.dialog, "okButton"), Qt::LeftButton);
    QVERIFY2(!e.dialog->isVisible(), qPrintable(e.dialogs.texts().join(QLatin1Char('\n'))));
    QCOMPARE(readTestFile(copy), QByteArray("-----BEGIN CERTIFICATE-----\n"));
    QVERIFY(readTestFile(e.parGen()).contains("ca.pem"));

    // Cancelled: the field stays.
    QVERIFY(e.open());
    e.edit("TLS_Client_Auth_Key")->setText(QStringLiteral("old.key"));
    // No picked file is queued, so the pick is cancelled and the field keeps its text.
    e.widget<QToolButton>(QStringLiteral("Btn_TLS_Client_Auth_Key"))->click();
    QCOMPARE(e.edit("TLS_Client_Auth_Key")->text(), QStringLiteral("old.key"));
    // Picked from the folder itself: taken as it is; the picker starts in the folder now.
    e.dialogs.pickedFiles = {copy};
    e.widget<QToolButton>(QStringLiteral("Btn_TLS_Server_Auth_Certificate"))->click();
    QCOMPARE(e.dialogs.last(Kind::OpenFile), folder);
    QCOMPARE(e.edit("TLS_Server_Auth_Certificate")->text(), QStringLiteral("ca.pem"));

    // A picked file that replaces one of the same name is asked about at the pick, and the
    // copy still waits for OK.
    writeTestFile(picked, "new\n");
    e.dialogs.pickedFiles = {picked};
    e.dialogs.answers = {UserDialogs::Answer::Yes};
    e.widget<QToolButton>(QStringLiteral("Btn_TLS_Client_CA_Certificate"))->click();
    QCOMPARE(readTestFile(copy), QByteArray("-----BEGIN CERTIFICATE-----\n"));
    QVERIFY(e.dialog->hasUnsavedChanges()); // the same name, yet something to save
}

// Passwords and PINs are masked; the eye at the field's end shows them while it is down.
void TestParamEditor::passwordsAreMasked() {
    Editor e;
    QVERIFY(e.open());
    // Type 2 shows the GSM fields, so every secret field is present and can be checked.
    e.list("Select_Device")->setCurrentIndex(2); // every secret field shown
    for (const char* element : {"MQTT_Password", "WiFi_PWD", "TLS_Client_Auth_Key_Password",
                                "GSM_GPRS_PIN", "GSM_GPRS_PASSWORD"})
        QVERIFY2(e.edit(element)->echoMode() == QLineEdit::Password, element);
    QCOMPARE(e.edit("MQTT_Username")->echoMode(), QLineEdit::Normal);

    QLineEdit* password = e.edit("MQTT_Password");
    password->setText(QStringLiteral("s3cret"));
    QVERIFY(password->displayText() != QStringLiteral("s3cret"));
    // The eye is an action named showSecret on the field; addAction puts it in a tool button
    // inside the field, which is found by its default action.
    auto* eye = password->findChild<QAction*>(QStringLiteral("showSecret"));
    QVERIFY(eye);
    QCOMPARE(eye->toolTip(), e.state.texts.text(2000));
    QToolButton* eyeButton = nullptr;
    for (auto* b : password->findChildren<QToolButton*>())
        if (b->defaultAction() == eye) eyeButton = b;
    QVERIFY(eyeButton);
    // The field is scrolled into view so grabbing the eye button renders it.
    e.dialog->panelList()->ensureWidgetVisible(password);
    const QImage maskedEye = eyeButton->grab().toImage();
    // A click shows the text and changes the eye's look; a second click masks it and restores the
    // first image.
    QTest::mouseClick(eyeButton, Qt::LeftButton);
    QCOMPARE(password->displayText(), QStringLiteral("s3cret"));
    // The eye looks different shown and hidden (it once stayed the same).
    QVERIFY(eyeButton->grab().toImage() != maskedEye);
    QTest::mouseClick(eyeButton, Qt::LeftButton);
    QVERIFY(password->displayText() != QStringLiteral("s3cret"));
    QCOMPARE(eyeButton->grab().toImage(), maskedEye);
    // Shown when the editor closes, masked at the next opening.
    QTest::mouseClick(eyeButton, Qt::LeftButton);
    e.dialogs.answers = {UserDialogs::Answer::No};
    e.dialog->reject();
    QVERIFY(e.open());
    QCOMPARE(password->echoMode(), QLineEdit::Password);
}

// Ctrl+Z undoes the last committed change of any field, wherever the focus is (a field's own
// typing first), and puts the focus on that field; Ctrl+Y and Ctrl+Shift+Z redo it.
void TestParamEditor::undoAcrossFields() {
    Editor e;
    QVERIFY(e.open());
    e.dialog->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(e.dialog.get()));
    QLineEdit* user = e.edit("MQTT_Username");
    QLineEdit* password = e.edit("MQTT_Password");
    const QString userBefore = user->text();
    const QString passwordBefore = password->text();
    QWindow* window = e.dialog->windowHandle();
    e.dialog->panelList()->ensureWidgetVisible(user);
    user->setFocus();
    // The user name is replaced by typing; Tab commits each field's change into the shared
    // history.
    user->selectAll();
    typeIntoFocus(QStringLiteral("ann"));
    QTest::keyClick(window, Qt::Key_Tab);
    password->setFocus();
    typeIntoFocus(QStringLiteral("pw"));
    QTest::keyClick(window, Qt::Key_Tab);
    QVERIFY(QApplication::focusWidget() != password);
    QCOMPARE(user->text(), QStringLiteral("ann"));
    QCOMPARE(password->text(), passwordBefore + QStringLiteral("pw"));

    // The first Ctrl+Z undoes the last committed change, the password, and focuses that field; the
    // second undoes the user name.
    QTest::keyClick(window, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(password->text(), passwordBefore);
    QCOMPARE(QApplication::focusWidget(), password);
    QTest::keyClick(window, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(user->text(), userBefore);
    // Ctrl+Y redoes the user name, and Ctrl+Shift+Z redoes the password.
    QTest::keyClick(window, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(user->text(), QStringLiteral("ann"));
    QTest::keyClick(window, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(password->text(), passwordBefore + QStringLiteral("pw"));

    // Typing not yet left: the field's own undo first.
    user->setFocus();
    user->end(false);
    // The typed "x" is not yet committed, so Ctrl+Z first undoes it inside the field, leaving
    // "ann".
    typeIntoFocus(QStringLiteral("x"));
    QTest::keyClick(window, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(user->text(), QStringLiteral("ann"));

    // A box counts as a change of its own, and the panels follow the undone value.
    QCheckBox* box = nullptr;
    // Takes the first visible, enabled check box; the CB_ prefix is shared with the combo boxes,
    // but findChildren keeps only check boxes.
    for (QCheckBox* candidate : e.dialog->findChildren<QCheckBox*>())
        if (candidate->objectName().startsWith(QLatin1String("CB_")) && candidate->isVisible() &&
            candidate->isEnabled()) {
            box = candidate;
            break;
        }
    QVERIFY(box);
    const bool wasChecked = box->isChecked();
    e.dialog->panelList()->ensureWidgetVisible(box);
    // The click lands 8 pixels from the left, on the box's indicator, so it toggles the box.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
    QCOMPARE(box->isChecked(), !wasChecked);
    QTest::keyClick(window, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(box->isChecked(), wasChecked);
    // Each opening starts a new history.
    e.dialogs.answers = {UserDialogs::Answer::No};
    e.dialog->reject();
    QVERIFY(e.open());
    QTest::keyClick(window, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(user->text(), userBefore);
}

// With QS_SHOTS set to a folder, the editor is drawn there for each connection type: the
// window as the user first sees it and the whole list with every row shown.
void TestParamEditor::screenshots() {
    // Without QS_SHOTS the test is skipped, so runs without that variable save no images.
    if (shotsFolder().isEmpty()) QSKIP("QS_SHOTS names no folder");
    Editor e;
    QVERIFY(e.open());
    // For each of the three connection types the window and the whole panel list are drawn.
    for (int type = 0; type < 3; ++type) {
        e.list("Select_Device")->setCurrentIndex(type);
        QApplication::processEvents();
        QVERIFY(saveShot(*e.dialog, QStringLiteral("pargen-type%1").arg(type)));
        QVERIFY(saveShot(*e.dialog->panelList()->widget(),
                         QStringLiteral("pargen-type%1-list").arg(type)));
    }
    // Everything shown: every box on, access point with a security.
    e.list("Select_Device")->setCurrentIndex(1);
    // Every box that shows rows is clicked, with a security type for the access point, so the list
    // shows every row.
    for (const char* element : {"MQTT_WillFlag", "MQTT_PublishTopicConnection", "TLS_Enable",
                                "TLS_En_Server_Auth", "TLS_En_Client_Auth", "WiFi_EN_DHCP"})
        e.box(element)->click();
    e.list("WiFi_Secure_Type")->setCurrentIndex(2);
    e.edit("TLS_Client_CA_Certificate")
        ->setText(QStringLiteral("a-rather-long-certificate-file-name.pem"));
    QApplication::processEvents();
    QVERIFY(saveShot(*e.dialog->panelList()->widget(), QStringLiteral("pargen-all-list")));
    // The mobile type with the second SIM and cable DHCP shows the mobile rows for a last image.
    e.list("Select_Device")->setCurrentIndex(2);
    e.box("GSM_GPRS_ENABLE_SECOND_SIM")->click();
    e.box("Eth_Conn_DHCP_Cable")->click();
    QApplication::processEvents();
    QVERIFY(saveShot(*e.dialog->panelList()->widget(), QStringLiteral("pargen-mobile-list")));
}

// QTEST_MAIN creates the application object the widgets need and runs the slots; the .moc include
// is needed because the Q_OBJECT class is declared in this file.
QTEST_MAIN(TestParamEditor)
#include "test_param_editor.moc"
