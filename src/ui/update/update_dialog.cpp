#include "ui/update/update_dialog.h"

#include "common/ipv4.h"
#include "device/icmp_echo_client.h"
#include "device/update_recording.h"
#include "device/update_road.h"
#include "device/update_script.h"
#include "report/handover_report.h"
#include "ui/error_handler.h"
#include "ui/update/handover_report_dialog.h"
#include "ui/update/program_runner.h"
#include "ui/widgets/screen_fit.h"
#include "ui/widgets/ui_style.h"
#include "workspace/app_state.h"
#include "workspace/configuration_lock.h"
#include "workspace/identity.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFocusEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>

#include <algorithm>

namespace {

constexpr int TextUpdateDeviceByEthernet = 1002;    // "Update Device by Ethernet (UDP)"
constexpr int TextUpdateDeviceUsingEthernet = 1003; // "Update Device Using the Ethernet Port"
constexpr int TextInsertIPAddressDevice = 1006;     // "Insert the IP Address of Device"
constexpr int TextSelectUpdateOptions = 1014;       // "Select Update Options"
constexpr int TextReadBack = 1018;                  // "Read Back"
constexpr int TextCancel = 1019;                    // "Cancel"
constexpr int TextExecuteUpdateFirmware = 1020;     // "Execute Update Firmware"
constexpr int TextSelectOperationDoUpdate = 1032;   // "Select the operation to do in update"
constexpr int TextEnableDisablePossibilityRead =
    1033; // "Enable or disable the possibility to read back the Firmware/"
constexpr int TextExitWithoutDoUpdate = 1034; // "Exit without to do the Update"
constexpr int TextStartUpdateDevice = 1035;   // "Start the update of Device"
constexpr int TextHandOverReport = 1070;      // "Hand-over Report"
constexpr int TextSavePDFReportOpen =
    1071; // "Save a PDF report of the open configuration for the installa"
constexpr int TextHandOverReport2 = 1072;   // "Hand-over report"
constexpr int TextPDFDocumentPdfPdf = 1094; // "PDF document (*.pdf)|*.pdf"
constexpr int TextHandOverReportWas = 1095; // "The hand-over report was saved in "%1""
constexpr int TextFileAlreadyExistsDo =
    1103; // "File already exists! Do you want to overwrite the file?"

constexpr int Margin = 12;
constexpr int EditWidth = 41;
constexpr int DotWidth = 12;
constexpr int ButtonTop = 6;
constexpr int PushButtonHeight = 28;

// The options of updateOptions_, in index order (see UpdateOption).
constexpr int OptionTexts[] = {1015, 1016, 1017};
constexpr int AddressHints[] = {1021, 1022, 1023, 1024};
// The wait indicator while the updater runs.
constexpr int TextWaitTitle = 1040;
constexpr int TextWaitingFor = 1041;
constexpr int TextToEnd = 1042;
constexpr int TextSecondsOf = 1043;
constexpr int TextSeconds = 1044;

QFrame* addPanel(QWidget* parent, const char* name) {
    auto* panel = new QFrame(parent);
    panel->setObjectName(QLatin1String(name));
    return panel;
}

// Lets the program's windows repaint while the reachability test waits.
void pumpEvents() {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

} // namespace

UpdateDialog::UpdateDialog(AppState& state, UserDialogs& dialogs, QWidget* parent)
    : QDialog(parent), state_(state), dialogs_(dialogs),
      platformEcho_(std::make_unique<IcmpEchoClient>()) {
    setObjectName(QStringLiteral("UpdateDialog"));
    applyBaseFont(this);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    platformEcho_->setWaitCallback(pumpEvents);
    startUpdater = [this](const QString& program) {
        const TextTable& t = state_.texts;
        const WaitTexts wait{t.text(TextWaitTitle), t.text(TextWaitingFor), t.text(TextToEnd),
                             t.text(TextSecondsOf), t.text(TextSeconds)};
        return startProgram(program, QString(), false, StartProgramLimit, wait);
    };

    // Created in the tab order: title, address, options, buttons.
    buildTitlePanel();
    buildAddressPanel();
    buildOptionsPanel();
    buildButtonPanel();
    layOutPanels();
    applyTexts();
    keepOnScreen(this);
}

UpdateDialog::~UpdateDialog() = default;

void UpdateDialog::buildTitlePanel() {
    titlePanel_ = addPanel(this, "titlePanel");
    const HeaderLabels header = addHeader(titlePanel_, Margin, 6, 38);
    codeLabel_ = header.code;
    codeLabel_->setObjectName(QStringLiteral("codeLabel"));
    descriptionLabel_ = header.description;
    descriptionLabel_->setObjectName(QStringLiteral("descriptionLabel"));
}

void UpdateDialog::buildAddressPanel() {
    addressPanel_ = addPanel(this, "addressPanel");
    addressLabel_ = addLabel(addressPanel_, "addressLabel", {Margin, 2});
    for (int i = 0; i < 4; ++i) {
        const int left = Margin + i * (EditWidth + DotWidth);
        auto* edit = new QLineEdit(QStringLiteral("0"), addressPanel_);
        edit->setObjectName(QStringLiteral("addressByte%1").arg(i + 1));
        edit->setGeometry(left, 20, EditWidth, 24);
        edit->setAlignment(Qt::AlignCenter);
        edit->installEventFilter(this);
        addressBytes_[i] = edit;
        if (i == 3) break;
        auto* dot = new QLabel(QStringLiteral("."), addressPanel_);
        dot->setObjectName(QStringLiteral("L_Dot%1").arg(i + 1));
        dot->setGeometry(left + EditWidth, 20, DotWidth, 24);
        dot->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
        QFont bold = dot->font();
        bold.setBold(true);
        dot->setFont(bold);
    }
}

void UpdateDialog::buildOptionsPanel() {
    optionsPanel_ = addPanel(this, "optionsPanel");
    updateOptionLabel_ = addLabel(optionsPanel_, "updateOptionLabel", {Margin, 12});
    updateOptions_ = new QComboBox(optionsPanel_);
    updateOptions_->setObjectName(QStringLiteral("updateOptions"));
    updateOptions_->setGeometry(Margin, 30, 220, 24);
    readBackCheckBox_ = new QCheckBox(optionsPanel_);
    readBackCheckBox_->setObjectName(QStringLiteral("readBackCheckBox"));
    readBackCheckBox_->move(Margin + 220 + 16, 33);
}

void UpdateDialog::buildButtonPanel() {
    buttonPanel_ = addPanel(this, "buttonPanel");
    auto* line = new QFrame(buttonPanel_);
    line->setObjectName(QStringLiteral("Bevel1"));
    line->setGeometry(Margin, 0, ClientWidth - 2 * Margin, 1);
    line->setStyleSheet(QStringLiteral("background: #c8d0da;"));

    statusPanel_ = addPanel(this, "statusPanel");
    statusLabel_ = new QLabel(statusPanel_);
    statusLabel_->setObjectName(QStringLiteral("statusLabel"));
    statusLabel_->setWordWrap(true);
    statusLabel_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    statusLabel_->setStyleSheet(QStringLiteral("color: #2a5d9f;"));
    QFont small = statusLabel_->font();
    small.setPixelSize(11);
    statusLabel_->setFont(small);

    cancelButton_ = addButton(buttonPanel_, "cancelButton");
    updateButton_ = addButton(buttonPanel_, "updateButton");
    updateButton_->setDefault(true);
    connect(cancelButton_, &QPushButton::clicked, this, &UpdateDialog::reject);
    connect(updateButton_, &QPushButton::clicked, this,
            [this] { runStep(dialogs_, [this] { updateClicked(); }); });
    reportButton_ = addButton(buttonPanel_, "reportButton");
    reportButton_->setAutoDefault(false);
    connect(reportButton_, &QPushButton::clicked, this,
            [this] { runStep(dialogs_, [this] { saveHandoverReport(); }); });
}

void UpdateDialog::layOutPanels() {
    // Network mode shows the four panels stacked in this order.
    int top = 0;
    const struct {
        QFrame* panel;
        int height;
    } panels[] = {{titlePanel_, TitleHeight},
                  {addressPanel_, AddressHeight},
                  {optionsPanel_, OptionsHeight},
                  {buttonPanel_, ButtonHeight},
                  {statusPanel_, StatusHeight}};
    for (const auto& p : panels) {
        p.panel->setGeometry(0, top, ClientWidth, p.height);
        p.panel->show();
        top += p.height;
    }
    setFixedSize(ClientWidth, top);
}

void UpdateDialog::applyTexts() {
    const TextTable& t = state_.texts;
    setWindowTitle(t.text(TextUpdateDeviceByEthernet));
    setFittedText(descriptionLabel_, t.text(TextUpdateDeviceUsingEthernet));
    setFittedText(addressLabel_, t.text(TextInsertIPAddressDevice));
    for (int i = 0; i < 4; ++i)
        addressBytes_[i]->setToolTip(t.text(AddressHints[i]));
    setFittedText(updateOptionLabel_, t.text(TextSelectUpdateOptions));
    updateOptions_->clear();
    for (int index : OptionTexts)
        updateOptions_->addItem(t.text(index));
    updateOptions_->setCurrentIndex(0);
    updateOptions_->setToolTip(t.text(TextSelectOperationDoUpdate));
    readBackCheckBox_->setText(t.text(TextReadBack));
    readBackCheckBox_->setToolTip(t.text(TextEnableDisablePossibilityRead));
    readBackCheckBox_->adjustSize();
    cancelButton_->setText(t.text(TextCancel));
    cancelButton_->setToolTip(t.text(TextExitWithoutDoUpdate));
    updateButton_->setText(t.text(TextExecuteUpdateFirmware));
    updateButton_->setToolTip(t.text(TextStartUpdateDevice));
    reportButton_->setText(t.text(TextHandOverReport));
    reportButton_->setToolTip(t.text(TextSavePDFReportOpen));

    // The buttons sit at the right edge, each as wide as its caption needs; the status of
    // the test and the updater has the row below them to itself.
    const int updateWidth = qMax(150, updateButton_->sizeHint().width() + 16);
    const int cancelWidth = qMax(80, cancelButton_->sizeHint().width() + 16);
    const int updateLeft = ClientWidth - Margin - updateWidth;
    const int cancelLeft = updateLeft - 8 - cancelWidth;
    updateButton_->setGeometry(updateLeft, ButtonTop, updateWidth, PushButtonHeight);
    cancelButton_->setGeometry(cancelLeft, ButtonTop, cancelWidth, PushButtonHeight);
    const int reportWidth = reportButton_->sizeHint().width() + 16;
    const int reportLeft = cancelLeft - 8 - reportWidth;
    reportButton_->setGeometry(reportLeft, ButtonTop, reportWidth, PushButtonHeight);
    statusLabel_->setGeometry(Margin, 0, ClientWidth - 2 * Margin, StatusHeight - 4);
}

void UpdateDialog::showEvent(QShowEvent* event) {
    prepareShowing();
    QDialog::showEvent(event);
}

void UpdateDialog::prepareShowing() {
    applyTexts();
    codeLabel_->setText(Identity::SoftwareCode);
    layOutPanels();
    statusLabel_->clear();

    const QString& last = state_.settings.lastIpAddress;
    const IPv4Split split = SplitIPv4(last);
    if (!last.isEmpty() && split.ok)
        for (int i = 0; i < 4; ++i)
            addressBytes_[i]->setText(split.parts[i]);

    if (state_.updateOption >= 0 && state_.updateOption < updateOptions_->count())
        updateOptions_->setCurrentIndex(state_.updateOption);
    readBackCheckBox_->setChecked(state_.readBack);
    addressBytes_[0]->setFocus(Qt::OtherFocusReason);
    addressBytes_[0]->selectAll();
}

bool UpdateDialog::eventFilter(QObject* watched, QEvent* event) {
    auto* edit = qobject_cast<QLineEdit*>(watched);
    if (!edit || !std::count(addressBytes_.begin(), addressBytes_.end(), edit))
        return QDialog::eventFilter(watched, event);
    if (event->type() == QEvent::FocusIn) {
        // The whole text is selected, so typing replaces it. A click would place the cursor
        // right after the focus arrives, so the selection follows the click then.
        edit->selectAll();
        if (static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason)
            QTimer::singleShot(0, edit, [edit] { edit->selectAll(); });
    } else if (event->type() == QEvent::KeyPress &&
               static_cast<QKeyEvent*>(event)->text() == QLatin1String(".")) {
        addressKeyPressed(edit);
        return true; // the point is never typed into an edit
    }
    return QDialog::eventFilter(watched, event);
}

void UpdateDialog::addressKeyPressed(QLineEdit* edit) {
    const auto at = std::find(addressBytes_.begin(), addressBytes_.end(), edit);
    if (at == addressBytes_.end() || at + 1 == addressBytes_.end()) return;
    QLineEdit* next = *(at + 1);
    if (next->isEnabled() && next->isVisible()) next->setFocus(Qt::TabFocusReason);
}

QString UpdateDialog::addressText() const {
    return addressBytes_[0]->text() + QLatin1Char('.') + addressBytes_[1]->text() +
           QLatin1Char('.') + addressBytes_[2]->text() + QLatin1Char('.') +
           addressBytes_[3]->text();
}

bool UpdateDialog::sendEcho() {
    echoResult = 0;
    const PingResult result = sendPing(echoClient(), addressText(), pingClock, pumpEvents);
    echoResult = result.pingRes;
    return result.reachable;
}

void UpdateDialog::showTesting(bool testing) {
    if (testing) {
        statusLabel_->setText(state_.texts.text(TextTesting) + addressText() + QChar(0x2026));
        QApplication::setOverrideCursor(Qt::BusyCursor);
    } else {
        statusLabel_->clear();
        QApplication::restoreOverrideCursor();
    }
}

void UpdateDialog::updateClicked() {
    // One test and one updater at a time: while they run, the buttons are off and the close
    // box and Escape are ignored (the events still pumped must not start another).
    if (busy_) return;
    busy_ = true;
    updateButton_->setEnabled(false);
    cancelButton_->setEnabled(false);
    const auto idle = qScopeGuard([this] {
        busy_ = false;
        updateButton_->setEnabled(true);
        cancelButton_->setEnabled(true);
    });

    // What is tested is what gets stored and written, whatever is typed while the test runs.
    const QString address = addressText();
    const int option = updateOptions_->currentIndex();
    const bool readBack = readBackCheckBox_->isChecked();
    if (!filesNeededArePresent(option)) return;
    // The images sent are those of the configuration as it is at this press.
    if (prepareImages && !prepareImages()) return;
    UpdateRoadHooks hooks;
    hooks.clock = pingClock;
    hooks.eventPump = pumpEvents;
    hooks.testing = [this](bool testing) { showTesting(testing); };
    hooks.reachable = [&] {
        state_.settings.lastIpAddress = address;
        state_.updateOption = option;
        state_.readBack = readBack;
    };
    hooks.startUpdater = [&](const QString& program) {
        if (!startUpdater) return;
        const StartProgramResult ran = startUpdater(program);
        showUpdaterOutcome(ran);
        recordUpdaterRun({state_.projectDir, address, option, readBack}, ran);
    };
    echoResult = 0;
    // Held until the updater has read the images: no other writer (a rename, a compile)
    // changes the configuration meanwhile.
    const ConfigurationLock lock(state_.projectDir);
    // A script that cannot be written ends the click here: the updater is not started.
    const UpdateRoadResult road = runUpdateRoad({state_.projectDir, address, option, readBack},
                                                state_.workspace, echoClient(), hooks);
    echoResult = road.ping.pingRes;
    if (!road.ping.reachable) {
        // Nothing is written and the settings keep their values.
        const QString message = state_.texts.text(pingFailureText(road.ping));
        if (pingFailureText(road.ping) == TextDeviceNotFound)
            dialogs_.showWarning(message);
        else
            dialogs_.showError(message);
        return;
    }
    // The dialog stays open, so the user can run the update again or close it.
}

bool UpdateDialog::filesNeededArePresent(int option) {
    const MissingUpdateFile missing = missingUpdateFile(state_.workspace, option);
    if (missing.kind == MissingUpdateFile::None) return true;
    const int text =
        missing.kind == MissingUpdateFile::Firmware ? TextFirmwareMissing : TextUpdaterMissing;
    dialogs_.showError(state_.texts.text(text) + QDir::toNativeSeparators(missing.path));
    return false;
}

void UpdateDialog::showUpdaterOutcome(const StartProgramResult& ran) {
    const TextTable& t = state_.texts;
    if (!ran.started) {
        dialogs_.showError(t.text(TextUpdaterNotStarted) +
                           QDir::toNativeSeparators(state_.workspace.updaterProgram()));
        return;
    }
    if (!ran.finished)
        statusLabel_->setText(t.text(TextUpdaterStillRuns));
    else if (ran.crashed)
        statusLabel_->setText(t.text(TextUpdaterCrashed));
    else
        statusLabel_->setText(t.text(TextUpdaterEnded) + QString::number(ran.exitCode));
}

void UpdateDialog::reject() {
    if (busy_) return; // Cancel and Escape wait until the test and the updater are done
    QDialog::reject();
}

void UpdateDialog::closeEvent(QCloseEvent* event) {
    if (busy_) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void UpdateDialog::saveHandoverReport() {
    if (!state_.hasOpenProject()) return;
    const TextTable& t = state_.texts;
    // What the report names beside the configuration, remembered with it.
    HandoverReportDialog fieldsDialog(readHandoverRecord(state_.projectDir).fields, t, this);
    if (runReportDialog(fieldsDialog) != QDialog::Accepted) return;
    const HandoverFields fields = fieldsDialog.fields();
    {
        const ConfigurationLock lock(state_.projectDir);
        rememberHandoverFields(state_.projectDir, fields);
    }
    const QString name = QFileInfo(state_.projectDir).fileName();
    QString file = dialogs_.pickSaveFile(
        t.text(TextHandOverReport2),
        QDir(state_.workspace.dataDir).filePath(name + QStringLiteral(".pdf")),
        t.text(TextPDFDocumentPdfPdf));
    if (file.isEmpty()) return;
    if (!file.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)) file += QStringLiteral(".pdf");
    if (QFileInfo::exists(file) && !dialogs_.askYesNo(t.text(TextFileAlreadyExistsDo))) return;
    writeHandoverReport(state_.projectDir, file, t, QDateTime::currentDateTime(),
                        commissioning ? commissioning() : std::nullopt, fields);
    dialogs_.showInformation(t.text(TextHandOverReportWas).arg(QDir::toNativeSeparators(file)));
}
