/*
 * Lets the user type or pick a device's IPv4 address, choose an update option and read-back, and
 * start an UpdateOperation that tests the device and runs the updater; it also saves a hand-over
 * report. The constructor builds five panels and lays them out. Each show re-applies the texts,
 * refills the address choices, and restores the remembered option and read-back. updateClicked
 * checks the address, fixes the request, creates a fresh operation and wires its signals: testing
 * and answered drive the status line and busy cursor, updaterStarting opens the updater wait, and
 * finished reaches showEnd. While an operation runs, the buttons, Escape and the close box are
 * inert; the wait's Cancel reaches the operation.
 */
#include "ui/update/update_dialog.h"

#include "common/ipv4.h"
#include "common/text_index.h"
#include "configuration/broker_readiness.h"
#include "configuration/overlap_warning.h"
#include "device/icmp_echo_client.h"
#include "device/update_road.h"
#include "device/update_script.h"
#include "operations/update_operation.h"
#include "report/handover_report.h"
#include "texts/error_text.h"
#include "ui/error_handler.h"
#include "ui/param_editor/input_limit.h"
#include "ui/update/device_address.h"
#include "ui/update/handover_report_dialog.h"
#include "ui/update/updater_wait.h"
#include "ui/widgets/screen_fit.h"
#include "ui/widgets/ui_style.h"
#include "workspace/app_settings.h"
#include "workspace/app_state.h"
#include "workspace/handover_record.h"
#include "workspace/identity.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTimer>

#include <algorithm>

namespace {

constexpr int Margin = 12;
// Each address edit is 41 pixels wide and each dot 12, so byte i starts at 12 + i*53.
constexpr int EditWidth = 41;
constexpr int DotWidth = 12;
constexpr int ButtonTop = 6;
constexpr int PushButtonHeight = 28;

// Width of the bold verdict label that sits between the icon and the status text.
constexpr int ResultWidth = 110;

// A plain frame child of parent; its geometry is set later, in layOutPanels.
QFrame* addPanel(QWidget* parent, const char* name) {
    auto* panel = new QFrame(parent);
    panel->setObjectName(QLatin1String(name));
    return panel;
}

} // namespace

UpdateDialog::UpdateDialog(AppState& state, UserDialogs& dialogs, QWidget* parent)
    : QDialog(parent), state_(state), dialogs_(dialogs),
      platformEcho_(std::make_unique<IcmpEchoClient>()) {
    setObjectName(QStringLiteral("UpdateDialog"));
    applyBaseFont(this);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    // Created once and reused for every run. Its Cancel goes to whichever operation is current and
    // does nothing before the first update.
    updaterWait_ = new UpdaterWait(state_.texts, this);
    connect(updaterWait_, &UpdaterWait::cancelled, this, [this] {
        if (operation_) operation_->cancel();
    });

    // Created in the tab order: title, address, options, buttons.
    buildTitlePanel();
    buildAddressPanel();
    buildOptionsPanel();
    buildButtonPanel();
    layOutPanels();
    // Runs after every widget exists, since it sizes and places the buttons from their captions.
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
        // Byte i starts at 12 + i*53, which gives 12, 65, 118 and 171.
        const int left = Margin + i * (EditWidth + DotWidth);
        auto* edit = new QLineEdit(QStringLiteral("0"), addressPanel_);
        edit->setObjectName(QStringLiteral("addressByte%1").arg(i + 1));
        edit->setGeometry(left, 20, EditWidth, 24);
        edit->setAlignment(Qt::AlignCenter);
        // The dialog filters each edit's events to select the text on focus and to turn the point
        // key into a move to the next byte; see eventFilter.
        edit->installEventFilter(this);
        // As the parameter editor's address bytes: at most three digits.
        edit->setValidator(new InputLimit(3, true, edit));
        addressBytes_[i] = edit;
        // Only three dots: none follows the fourth byte.
        if (i == 3) break;
        auto* dot = new QLabel(QStringLiteral("."), addressPanel_);
        dot->setObjectName(QStringLiteral("L_Dot%1").arg(i + 1));
        dot->setGeometry(left + EditWidth, 20, DotWidth, 24);
        dot->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
        QFont bold = dot->font();
        bold.setBold(true);
        dot->setFont(bold);
    }
    // The choices box starts 16 pixels after the fourth edit, at 12 + 164 + 36 + 16 = 228, and
    // runs to the right margin.
    const int choicesLeft = Margin + 4 * EditWidth + 3 * DotWidth + 16;
    addressChoices_ = new QComboBox(addressPanel_);
    addressChoices_->setObjectName(QStringLiteral("addressChoices"));
    addressChoices_->setGeometry(choicesLeft, 20, ClientWidth - Margin - choicesLeft, 24);
    // activated fires only on a user's choice, not on clear or addItem, so refilling the list
    // never overwrites typed bytes. Each item's data holds the bare address.
    connect(addressChoices_, &QComboBox::activated, this,
            [this](int index) { setAddress(addressChoices_->itemData(index).toString()); });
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
    // currentIndexChanged also fires from clear and addItem in applyTexts. The options panel is
    // built before the button panel, so the guard skips the caption until updateButton_ exists.
    connect(updateOptions_, &QComboBox::currentIndexChanged, this, [this] {
        if (updateButton_) applyUpdateCaption();
    });
}

void UpdateDialog::buildButtonPanel() {
    buttonPanel_ = addPanel(this, "buttonPanel");
    auto* line = new QFrame(buttonPanel_);
    line->setObjectName(QStringLiteral("Bevel1"));
    line->setGeometry(Margin, 0, ClientWidth - 2 * Margin, 1);
    line->setStyleSheet(QStringLiteral("background: #c8d0da;"));

    statusPanel_ = addPanel(this, "statusPanel");
    resultLabel_ = new QLabel(statusPanel_);
    resultLabel_->setObjectName(QStringLiteral("resultLabel"));
    resultLabel_->setWordWrap(true);
    // The verdict's icon and label start hidden. showVerdict shows them, and layOutStatus then
    // moves the status text to their right.
    resultLabel_->hide();
    resultIcon_ = new QLabel(statusPanel_);
    resultIcon_->setObjectName(QStringLiteral("resultIcon"));
    resultIcon_->hide();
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
    // Only the update button may be default; the report button never takes over Enter when it has
    // the focus.
    reportButton_->setAutoDefault(false);
    connect(reportButton_, &QPushButton::clicked, this,
            [this] { runStep(dialogs_, [this] { saveHandoverReport(); }); });
}

void UpdateDialog::layOutPanels() {
    // Network mode shows the four panels stacked in this order.
    int top = 0;
    // Each panel spans the full client width and sits below the previous one. The dialog's fixed
    // height is the sum of the five heights.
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
        addressBytes_[i]->setToolTip(t.text(TextFirstAddressByteHint + i));
    setFittedText(updateOptionLabel_, t.text(TextSelectUpdateOptions));
    // Clearing and refilling the list resets the selection to 0. prepareShowing restores the
    // remembered option only after calling this.
    updateOptions_->clear();
    // In index order, as UpdateOption counts them (Configuration is the last).
    for (int option = 0; option <= static_cast<int>(UpdateOption::Configuration); ++option)
        updateOptions_->addItem(t.text(TextUpdateOptionFirst + option));
    updateOptions_->setCurrentIndex(0);
    updateOptions_->setToolTip(t.text(TextSelectOperationDoUpdate));
    readBackCheckBox_->setText(t.text(TextReadBack));
    readBackCheckBox_->setToolTip(t.text(TextEnableDisablePossibilityRead));
    readBackCheckBox_->adjustSize();
    cancelButton_->setText(t.text(TextUpdateCancel));
    cancelButton_->setToolTip(t.text(TextExitWithoutDoUpdate));
    applyUpdateCaption();
    updateButton_->setToolTip(t.text(TextStartUpdateDevice));
    reportButton_->setText(t.text(TextHandOverReportButton));
    reportButton_->setToolTip(t.text(TextSavePDFReportOpen));

    // The buttons sit at the right edge, each as wide as its caption needs; the status of
    // the test and the updater has the row below them to itself.
    // As wide as the wider of its two captions.
    const QFontMetrics metrics = updateButton_->fontMetrics();
    const int widest = std::max(metrics.horizontalAdvance(t.text(TextExecuteUpdateFirmware)),
                                metrics.horizontalAdvance(t.text(TextExecuteUpdateConfiguration)));
    // Its width is the size hint minus the current caption's advance, plus the wider caption's
    // advance and 16, and at least 150. So switching options never resizes the button. For
    // example, hint 120, caption 80, widest 110 gives 120 - 80 + 110 + 16 = 166.
    const int updateWidth =
        qMax(150, updateButton_->sizeHint().width() -
                      metrics.horizontalAdvance(updateButton_->text()) + widest + 16);
    const int cancelWidth = qMax(80, cancelButton_->sizeHint().width() + 16);
    const int updateLeft = ClientWidth - Margin - updateWidth;
    // Cancel sits 8 pixels left of update, and report 8 pixels left of cancel; the row is aligned
    // from the right margin.
    const int cancelLeft = updateLeft - 8 - cancelWidth;
    updateButton_->setGeometry(updateLeft, ButtonTop, updateWidth, PushButtonHeight);
    cancelButton_->setGeometry(cancelLeft, ButtonTop, cancelWidth, PushButtonHeight);
    const int reportWidth = reportButton_->sizeHint().width() + 16;
    const int reportLeft = cancelLeft - 8 - reportWidth;
    reportButton_->setGeometry(reportLeft, ButtonTop, reportWidth, PushButtonHeight);
    addressChoices_->setToolTip(t.text(TextAddressChoicesHint));
    // The status row's geometry depends on whether a verdict is shown, so it is placed again here.
    layOutStatus();
}

void UpdateDialog::applyUpdateCaption() {
    // The caption says what is sent: the configuration alone is no firmware update.
    const bool configurationOnly =
        updateOptions_->currentIndex() == static_cast<int>(UpdateOption::Configuration);
    updateButton_->setText(state_.texts.text(configurationOnly ? TextExecuteUpdateConfiguration
                                                               : TextExecuteUpdateFirmware));
}

void UpdateDialog::layOutStatus() {
    // The verdict, when there is one, stands before the status it sums up.
    const int left = resultLabel_->isHidden() ? Margin : Margin + 20 + ResultWidth + 6;
    // The 16-pixel icon is centred in the row's height minus 4.
    resultIcon_->setGeometry(Margin, (StatusHeight - 4 - 16) / 2, 16, 16);
    resultLabel_->setGeometry(Margin + 20, 0, ResultWidth, StatusHeight - 4);
    statusLabel_->setGeometry(left, 0, ClientWidth - Margin - left, StatusHeight - 4);
}

void UpdateDialog::showEvent(QShowEvent* event) {
    // Everything shown is rebuilt on each show, so changes since the last show to the text table,
    // the open configuration or the remembered settings appear.
    prepareShowing();
    QDialog::showEvent(event);
}

void UpdateDialog::prepareShowing() {
    applyTexts();
    codeLabel_->setText(Identity::SoftwareCode);
    layOutPanels();
    // A previous run's verdict and status are cleared.
    showVerdict(Verdict::None, QString());
    fillAddressChoices();
    // The configuration's own address first: the last one used may be another converter's.
    if (addressChoices_->count() > 0) setAddress(addressChoices_->itemData(0).toString());

    // The remembered option is used only when it is a valid index; otherwise the index 0 set by
    // applyTexts stays.
    if (state_.window.updateOption >= 0 && state_.window.updateOption < updateOptions_->count())
        updateOptions_->setCurrentIndex(state_.window.updateOption);
    readBackCheckBox_->setChecked(state_.window.readBack);
    // The first byte gets the focus with its whole text selected, so typing replaces it.
    addressBytes_[0]->setFocus(Qt::OtherFocusReason);
    addressBytes_[0]->selectAll();
}

bool UpdateDialog::eventFilter(QObject* watched, QEvent* event) {
    auto* edit = qobject_cast<QLineEdit*>(watched);
    // Only the four address edits are handled here; events of any other object go to the base
    // filter unchanged.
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
    // A point typed in the last byte, or in an edit not in the array, does nothing.
    if (at == addressBytes_.end() || at + 1 == addressBytes_.end()) return;
    QLineEdit* next = *(at + 1);
    // Focus arrives as a FocusIn, so eventFilter selects all of the next byte and typing replaces
    // it.
    if (next->isEnabled() && next->isVisible()) next->setFocus(Qt::TabFocusReason);
}

QString UpdateDialog::addressText() const {
    // The four texts are joined as they stand, without checking; updateClicked calls
    // addressIsWhole before using this.
    return addressBytes_[0]->text() + QLatin1Char('.') + addressBytes_[1]->text() +
           QLatin1Char('.') + addressBytes_[2]->text() + QLatin1Char('.') +
           addressBytes_[3]->text();
}

void UpdateDialog::fillAddressChoices() {
    const TextTable& t = state_.texts;
    addressChoices_->clear();
    // Without an open configuration there is no configured address to offer.
    const std::optional<QString> configured = state_.hasOpenConfiguration()
                                                  ? configuredDeviceAddress(state_.configurationDir)
                                                  : std::nullopt;
    // The item text shows the address with its kind, and the item data is the bare address that
    // activated passes to setAddress.
    if (configured)
        addressChoices_->addItem(t.text(TextConfigurationAddress).arg(*configured), *configured);
    const QString& last = state_.settings.lastIpAddress;
    const IPv4Split split = splitIPv4(last);
    // A stored address that does not split as IPv4 is left out of the list.
    if (!last.isEmpty() && split.ok) {
        // Rebuilt from the split parts, so it is compared and offered in that form.
        const QString lastAddress =
            QStringList(std::begin(split.parts), std::end(split.parts)).join(QLatin1Char('.'));
        // The default address of a fresh install was never used: it is offered as it is.
        const bool used = lastAddress != AppSettings().lastIpAddress;
        // Not listed twice when it equals the configured address. An empty optional compares
        // unequal to any string, so with no configured address the last one is always added.
        if (lastAddress != configured)
            addressChoices_->addItem(used ? t.text(TextLastAddress).arg(lastAddress) : lastAddress,
                                     lastAddress);
    }
    // An empty list disables the box.
    addressChoices_->setEnabled(addressChoices_->count() > 0);
    // The address comes first, so a narrow box cuts the kind, never the address; the list
    // itself is as wide as its entries.
    addressChoices_->view()->setMinimumWidth(addressChoices_->view()->sizeHintForColumn(0) + 24);
}

void UpdateDialog::setAddress(const QString& address) {
    const IPv4Split split = splitIPv4(address);
    // Text that does not split leaves all four bytes as they are.
    if (!split.ok) return;
    for (int i = 0; i < 4; ++i)
        addressBytes_[i]->setText(split.parts[i]);
}

bool UpdateDialog::addressIsWhole() {
    QStringList bytes;
    for (QLineEdit* edit : addressBytes_)
        bytes.append(edit->text());
    // bad is 1-based: bad 3 puts bytes.at(2) in the message and focuses addressBytes_[2].
    const int bad = firstBadAddressByte(bytes);
    if (bad == 0) return true;
    const TextTable& t = state_.texts;
    dialogs_.showError(t.text(TextCheckIpAddress) + QStringLiteral("\n\n") +
                       t.text(TextBadAddressByte).arg(bad).arg(bytes.at(bad - 1)));
    QLineEdit* edit = addressBytes_[size_t(bad - 1)];
    edit->setFocus(Qt::OtherFocusReason);
    edit->selectAll();
    return false;
}

bool UpdateDialog::isBusy() const {
    return operation_ && operation_->isRunning();
}

void UpdateDialog::setRunning(bool running) {
    // One update at a time: while it runs, the buttons rest and the close box and Escape are
    // ignored; the updater's wait has a Cancel of its own.
    updateButton_->setEnabled(!running);
    cancelButton_->setEnabled(!running);
    reportButton_->setEnabled(!running);
}

void UpdateDialog::showCompileWarnings(const CompileOutcome& compiled) {
    // What `compile` warns of, said before the device is tested and the updater starts.
    QStringList warnings;
    const QString broker = brokerWarningFor(compiled.brokerFieldsMissing, state_.texts, false);
    if (!broker.isEmpty()) warnings.append(broker);
    warnings += overlapWarnings(compiled.ruleOverlaps, state_.texts);
    // All warnings go into one message, one per line, and the message appears only when there is
    // at least one.
    if (!warnings.isEmpty()) dialogs_.showWarning(warnings.join(QLatin1Char('\n')));
}

void UpdateDialog::showTesting(const QString& address) {
    // The busy cursor set here is restored by showAnswered when the device answers, or by showEnd
    // when it is not reachable.
    statusLabel_->setText(state_.texts.text(TextTesting) + address + QChar(0x2026));
    QApplication::setOverrideCursor(Qt::BusyCursor);
}

void UpdateDialog::showAnswered(const UpdateRoadRequest& request) {
    QApplication::restoreOverrideCursor();
    statusLabel_->clear();
    // Only a device that answered changes the remembered address, option and read-back; a
    // NotReachable end leaves them as they were.
    state_.settings.lastIpAddress = request.address;
    state_.window.updateOption = int(request.option);
    state_.window.readBack = request.readBack;
}

void UpdateDialog::showUpdaterStarting(const QString& program) {
    // Connected for each operation, since every update creates a new UpdateOperation; the old
    // connection goes away with the old operation.
    connect(operation_.get(), &UpdateOperation::waited, updaterWait_, &UpdaterWait::showElapsed);
    updaterWait_->begin(program, updaterLimit);
}

void UpdateDialog::updateClicked() {
    // A click while running is ignored; the button is also disabled then.
    if (isBusy()) return;
    if (!addressIsWhole()) return;
    // What is tested is what gets stored and written, whatever is typed while the test runs.
    UpdateRoadRequest request;
    request.configurationDir = state_.configurationDir;
    request.address = addressText();
    // The combo index maps straight onto UpdateOption, because applyTexts adds the options in enum
    // order.
    request.option = UpdateOption(updateOptions_->currentIndex());
    request.readBack = readBackCheckBox_->isChecked();
    // The last run's echo result and verdict are cleared before a new run starts.
    echoResult = LastEcho::None;
    showVerdict(Verdict::None, QString());
    // Replacing operation_ destroys the previous operation. isBusy was false above, so it is not
    // running.
    operation_ = std::make_unique<UpdateOperation>(state_.workspace, state_.texts, echoClient());
    operation_->pingClock = pingClock;
    operation_->updaterLimit = updaterLimit;
    UpdateOperation* operation = operation_.get();
    connect(operation, &UpdateOperation::imagesWritten, this, &UpdateDialog::showCompileWarnings);
    connect(operation, &UpdateOperation::testing, this, &UpdateDialog::showTesting);
    connect(operation, &UpdateOperation::answered, this, &UpdateDialog::showAnswered);
    connect(operation, &UpdateOperation::updaterStarting, this, &UpdateDialog::showUpdaterStarting);
    connect(operation, &UpdateOperation::finished, this, &UpdateDialog::showEnd);
    // The buttons are disabled before start. If start emits finished before it returns, showEnd's
    // setRunning(false) comes after this call and is not undone.
    setRunning(true);
    try {
        operation->start(request);
    } catch (...) {
        setRunning(false); // the general handler shows the message
        throw;
    }
}

void UpdateDialog::showEnd(const UpdateOutcome& outcome) {
    // NotReachable is the end where showTesting's busy cursor is restored here, since no answer
    // came to restore it.
    if (outcome.end == UpdateEnd::NotReachable) QApplication::restoreOverrideCursor();
    updaterWait_->hide();
    setRunning(false);
    echoResult = outcome.ping.lastEcho;
    // The update has happened; only its record in the configuration is missing.
    if (outcome.recordError) dialogs_.showWarning(errorText(*outcome.recordError, state_.texts));
    const TextTable& t = state_.texts;
    switch (outcome.end) {
    case UpdateEnd::FileMissing:
        // The message says whether the firmware or the updater file is missing, then gives its
        // path with native separators.
        dialogs_.showError(t.text(outcome.missing.kind == MissingUpdateFile::Firmware
                                      ? TextFirmwareMissingFile
                                      : TextUpdaterMissingFile) +
                           QDir::toNativeSeparators(outcome.missing.path));
        return;
    case UpdateEnd::ChecksFailed:
        // When showCheckFailure is set, it replaces the plain error message for failed checks.
        if (showCheckFailure)
            showCheckFailure(*outcome.failure);
        else
            dialogs_.showError(outcome.failure->message);
        return;
    case UpdateEnd::NotReachable:
        // Nothing is written and the settings keep their values.
        statusLabel_->clear();
        // A ping that found no device gives a warning; any other ping failure gives an error
        // asking to check the address.
        if (pingFailureText(outcome.ping) == TextDeviceNotFound)
            dialogs_.showWarning(t.text(TextDeviceNotFound));
        else
            dialogs_.showError(t.text(TextCheckIpAddress));
        return;
    case UpdateEnd::ScriptNotWritten:
        dialogs_.showError(errorText(*outcome.error, state_.texts));
        return;
    case UpdateEnd::UpdaterNotStarted:
        dialogs_.showError(t.text(TextUpdaterNotStarted) +
                           QDir::toNativeSeparators(state_.workspace.updaterProgram()));
        return;
    case UpdateEnd::UpdaterStillRuns:
        showVerdict(Verdict::NotConfirmed, t.text(TextUpdaterStillRuns));
        return;
    case UpdateEnd::UpdaterCrashed:
        showVerdict(Verdict::Failed, t.text(TextUpdaterCrashed));
        return;
    case UpdateEnd::UpdaterEnded:
        // Success or failure depends on outcome.succeeded(); the status shows the updater's exit
        // code either way.
        showVerdict(outcome.succeeded() ? Verdict::Succeeded : Verdict::Failed,
                    t.text(TextUpdaterEnded) + QString::number(outcome.updater.exitCode));
        return;
    }
    // The dialog stays open, so the user can run the update again or close it.
}

void UpdateDialog::showVerdict(Verdict verdict, const QString& status) {
    statusLabel_->setText(status);
    struct Look {
        const char* colour;
        QStyle::StandardPixmap icon;
        int text;
    };
    // None hides the icon and the label and restores the status label's blue from
    // buildButtonPanel.
    if (verdict == Verdict::None) {
        resultIcon_->hide();
        resultLabel_->hide();
        statusLabel_->setStyleSheet(QStringLiteral("color: #2a5d9f;"));
    } else {
        // Words, colour and icon say the same, so no one of them is needed alone.
        const Look look =
            verdict == Verdict::Succeeded
                ? Look{"#2e7d32", QStyle::SP_DialogApplyButton, TextUpdateSucceeded}
            : verdict == Verdict::Failed
                ? Look{"#c62828", QStyle::SP_MessageBoxCritical, TextUpdateFailed}
                : Look{"#a15c00", QStyle::SP_MessageBoxWarning, TextUpdateNotConfirmed};
        const QString colour = QString::fromLatin1(look.colour);
        resultIcon_->setPixmap(style()->standardIcon(look.icon).pixmap(16, 16));
        resultIcon_->show();
        resultLabel_->setText(state_.texts.text(look.text));
        resultLabel_->setStyleSheet(QStringLiteral("color: %1; font-weight: bold;").arg(colour));
        resultLabel_->setToolTip(state_.texts.text(look.text));
        // The verdict is also kept as a dynamic property on the label, readable through the
        // property system.
        resultLabel_->setProperty("verdict", int(verdict));
        resultLabel_->show();
        statusLabel_->setStyleSheet(QStringLiteral("color: %1;").arg(colour));
    }
    // Placed again so the status text moves right of a shown verdict, or back to the margin.
    layOutStatus();
}

void UpdateDialog::reject() {
    if (isBusy()) return; // Cancel and Escape wait until the test and the updater are done
    QDialog::reject();
}

void UpdateDialog::closeEvent(QCloseEvent* event) {
    // The close box is ignored the same way while the operation runs.
    if (isBusy()) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void UpdateDialog::saveHandoverReport() {
    // Without an open configuration the report button does nothing.
    if (!state_.hasOpenConfiguration()) return;
    const TextTable& t = state_.texts;
    // What the report names beside the configuration, remembered with it.
    HandoverReportDialog fieldsDialog(readHandoverRecord(state_.configurationDir).fields, t, this);
    // Cancelling the fields dialog stores and saves nothing.
    if (runReportDialog(fieldsDialog) != QDialog::Accepted) return;
    const HandoverFields fields = fieldsDialog.fields();
    // The fields are remembered before a file is chosen, so they are kept even if the save is
    // cancelled next.
    rememberHandoverFields(state_.configurationDir, fields);
    const QString name = QFileInfo(state_.configurationDir).fileName();
    // The suggested file is the configuration folder's name with .pdf, inside the workspace's data
    // folder.
    QString file = dialogs_.pickSaveFile(
        t.text(TextHandOverReport),
        QDir(state_.workspace.dataDir).filePath(name + QStringLiteral(".pdf")),
        t.text(TextPdfFilter));
    if (file.isEmpty()) return;
    // The extension is added when missing, compared without regard to case: "Report" becomes
    // "Report.pdf", while "Report.PDF" stays as it is.
    if (!file.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)) file += QStringLiteral(".pdf");
    // Existence is checked after the extension is added, so the question is about the file that is
    // actually written.
    if (QFileInfo::exists(file) && !dialogs_.askYesNo(t.text(TextFileExists))) return;
    writeHandoverReport(state_.configurationDir, file, t, QDateTime::currentDateTime(),
                        commissioning ? commissioning() : std::nullopt, fields);
    dialogs_.showInformation(t.text(TextHandOverReportWas).arg(QDir::toNativeSeparators(file)));
}
