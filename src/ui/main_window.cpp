/*
 * Builds the configurator's fixed-size start window: a numbered path of five steps with their
 * buttons, a frame naming the open configuration, and icon buttons for information, options and
 * closing. Every button goes through Btn_Click, which runs the chosen action inside runStep; steps
 * 2 to 5 and the monitor call functions held in steps and showMonitor, and every button except
 * New, Open, Information, Options and Close is refused while no project is open. Dialogs are
 * created on first use and relabelled by Change_Language through hooks kept per LanguageSlot. One
 * timer checks for a newer version, and settings are saved when the window closes.
 */
#include "ui/main_window.h"

#include "ui/about_box.h"
#include "ui/error_handler.h"
#include "ui/new_configuration_dialog.h"
#include "ui/open_configuration_dialog.h"
#include "ui/picture_button.h"
#include "ui/pictures.h"
#include "ui/screen_fit.h"
#include "ui/soft_options_dialog.h"
#include "ui/ui_style.h"
#include "ui/user_dialogs.h"
#include "workspace/app_state.h"
#include "workspace/identity.h"

#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QPainter>

namespace {

constexpr int TextBegin = 0;                   // "Begin"
constexpr int TextNoneConfigurationOpened = 9; // "None Configuration Opened "
constexpr int TextUseStep1OpenCreate = 10;     // "Use Step1 to open or create new configuration"
constexpr int TextOpenedConfigurationConverter = 11; // "Opened Configuration of the Converter : "
constexpr int TextInformation = 12;                  // "Information"
constexpr int TextOptions = 13;                      // "Options"
constexpr int TextCloseConfigurator = 14;            // "Close Configurator"
constexpr int TextErrorProjectNotValid = 18;         // "Error! Project not Valid"
constexpr int TextNewVersionAvailableClick =
    19; // "New Version Available. Click Here for more Details"

// Where the five steps' buttons begin (their tops); each step's label sits 16 pixels lower.
constexpr std::array<int, 5> StepTops = {112, 156, 200, 244, 288};
constexpr int StepLabelLeft = 16;
constexpr int StepButtonLeft = 80;
const QColor PathColour(150, 178, 214);
// The frame around the configuration labels: 348 wide, wider for longer texts up to the
// icon buttons, with the labels 7 pixels inside it.
constexpr int ConfigurationFrameWidth = 348;
// With the frame's left edge at 80, the widest frame ends at 508, 8 pixels before the first icon
// button at 516.
constexpr int ConfigurationFrameMaxWidth = 428;
// Twice the 7-pixel inset, so each label is 14 pixels narrower than its frame: 348 gives 334.
constexpr int ConfigurationPadding = 14;
// The start of the message of a configuration that fails a check at step 5.
constexpr int TextNotCompiled = 54;
// The live monitor's button.
constexpr int TextMonitorButton = 1571;
constexpr int TextMonitorHint = 1572;

// The picture's size follows the button's shape: a square 50x50 icon button gets a 34-pixel
// picture, a 170x36 step button a 26-pixel one.
PictureButton* addPictureButton(QWidget* parent, const char* name, Picture picture, QRect at) {
    const int pictureSize = at.width() == at.height() ? 34 : 26;
    auto* button = new PictureButton(drawPicture(picture, pictureSize), parent);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(at);
    return button;
}

// Labels start empty; Set_Lang and showConfigurationLabels give them their texts.
QLabel* addLabel(QWidget* parent, const char* name, QPoint at) {
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->move(at);
    return label;
}

} // namespace

MainWindow::MainWindow(AppState& state, UserDialogs& dialogs, QWidget* parent)
    : QWidget(parent), state_(state), dialogs_(dialogs) {
    setObjectName(QStringLiteral("MainWindow"));
    setWindowTitle(Identity::WindowTitle);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(694, 440);
    applyBaseFont(this);
    QPalette light = palette();
    light.setColor(QPalette::Window, QColor(246, 248, 251));
    setPalette(light);
    setAutoFillBackground(true);

    // Every dialog of this window is opened through runModal, by default QDialog::exec; assigning
    // another function changes how all of them run.
    runModal = [](QDialog& dialog) { return dialog.exec(); };
    buildControls();
    // Each hook checks its pointer, so a language change does nothing for a dialog not created
    // yet.
    setLanguageHook(LanguageSlot::NewProject, [this] {
        if (newProject_) newProject_->Set_Lang();
    });
    setLanguageHook(LanguageSlot::OpenConf, [this] {
        if (openConf_) openConf_->Set_Lang();
    });
    setLanguageHook(LanguageSlot::SoftOptions, [this] {
        if (options_) options_->Set_Lang();
    });

    timer_.setObjectName(QStringLiteral("Timer_Update"));
    // Only the first check waits FirstCheckMs; Timer_UpdateTimer switches the interval to
    // CheckEveryMs.
    timer_.setInterval(FirstCheckMs);
    connect(&timer_, &QTimer::timeout, this, [this] { Timer_UpdateTimer(); });
    applyUpdateTimer();
    // Needs the controls from buildControls, since it fills every label and ends by sizing the
    // configuration frame.
    Set_Lang();
    // The close button stays in view when a small screen makes the window scroll.
    keepInTopRightCorner(Btn_Close);
    keepOnScreen(this);
}

void MainWindow::buildControls() {
    // The header's description label is then found by its object name L_SW_Desc to size it to its
    // text.
    addHeader(this, 16, 8, 42).description->setText(Identity::ProductDescription);
    findChild<QLabel*>(QStringLiteral("L_SW_Desc"))->adjustSize();

    L_Begin = addLabel(this, "L_Begin", {StepLabelLeft, 84});
    configurationFrame_ = new QFrame(this);
    configurationFrame_->setObjectName(QStringLiteral("CP_Conf"));
    configurationFrame_->setGeometry(80, 70, 348, 36);
    configurationFrame_->setFrameShape(QFrame::StyledPanel);
    configurationFrame_->setStyleSheet(
        QStringLiteral("#CP_Conf { background: white; border: 1px solid #b8c0cc; "
                       "border-radius: 3px; }"));
    // At 87, the labels sit 7 pixels inside the frame that starts at 80; the first at the frame's
    // top plus 4, the second 14 pixels below.
    L_Name_Conf = addLabel(this, "L_Name_Conf", {87, 74});
    L_Name_Conf_L2 = addLabel(this, "L_Name_Conf_L2", {87, 88});
    QFont small = font();
    small.setPixelSize(11);
    L_Name_Conf->setFont(small);
    small.setBold(true);
    L_Name_Conf_L2->setFont(small);
    // 334 is the narrowest frame less the padding; showConfigurationLabels widens both labels with
    // the frame.
    for (QLabel* label : {L_Name_Conf, L_Name_Conf_L2})
        label->resize(334, 14);

    // Stays hidden until a version check finds a newer one; rich text makes linkText's link
    // clickable through linkActivated.
    LL_Update = addLabel(this, "LL_Update", {208, 19});
    LL_Update->setTextFormat(Qt::RichText);
    LL_Update->hide();
    connect(LL_Update, &QLabel::linkActivated, this,
            [](const QString& url) { openInBrowser(QUrl(url)); });

    Btn_Info = addPictureButton(this, "Btn_Info", Picture::Information, {516, 8, 50, 50});
    Btn_Opz = addPictureButton(this, "Btn_Opz", Picture::Options, {574, 8, 50, 50});
    Btn_Close = addPictureButton(this, "Btn_Close", Picture::Close, {632, 8, 50, 50});

    // Named L_Step_1 to L_Step_5; each sits 16 pixels below its step's top, level with its
    // button's middle.
    for (int i = 0; i < 5; ++i)
        L_Step[i] = addLabel(this, qPrintable(QStringLiteral("L_Step_%1").arg(i + 1)),
                             {StepLabelLeft, StepTops[i] + 16});
    QFont stepFont = font();
    stepFont.setBold(true);
    for (QLabel* label : L_Step) {
        label->setFont(stepFont);
        label->setStyleSheet(QStringLiteral("color: #2a5d9f;"));
    }
    L_Begin->setFont(stepFont);
    L_Begin->setStyleSheet(QStringLiteral("color: #2a5d9f;"));

    // Example: step 1 puts its button at (80, 112), 170x36; a second button on the same row passes
    // left 258, which is 80 + 170 + 8.
    auto stepButton = [this](const char* name, Picture picture, int step, int left = 80) {
        return addPictureButton(this, name, picture, {left, StepTops[step - 1], 170, 36});
    };
    Btn_New = stepButton("Btn_New", Picture::NewConfiguration, 1);
    Btn_Open = stepButton("Btn_Open", Picture::OpenConfiguration, 1, 258);
    Btn_Prm_Gen = stepButton("Btn_Prm_Gen", Picture::Communication, 2);
    Btn_MQTT_Set_Topic = stepButton("Btn_MQTT_Set_Topic", Picture::MqttTopics, 3);
    Btn_PROFIBUS_GSD = stepButton("Btn_PROFIBUS_GSD", Picture::GsdFile, 4);
    Btn_CreateBin = stepButton("Btn_CreateBin", Picture::UpdateDevice, 5);
    // Beside step 5: after the update, the installer watches the signals arrive.
    Btn_Monitor = stepButton("Btn_Monitor", Picture::MqttTopics, 5, 258);

    // One handler serves every button; Btn_Click tells them apart by pointer.
    for (PictureButton* button :
         {Btn_New, Btn_Open, Btn_Prm_Gen, Btn_MQTT_Set_Topic, Btn_PROFIBUS_GSD, Btn_CreateBin,
          Btn_Monitor, Btn_Info, Btn_Opz, Btn_Close})
        connect(button, &QAbstractButton::clicked, this, [this, button] { Btn_Click(button); });

    auto* L_Tarvix = new ClickableLabel(Identity::MakerWebAddress, this);
    L_Tarvix->setObjectName(QStringLiteral("L_Tarvix"));
    L_Tarvix->setStyleSheet(QStringLiteral("color: #1f5fb4; text-decoration: underline;"));
    L_Tarvix->setCursor(Qt::PointingHandCursor);
    L_Tarvix->adjustSize();
    // Right-aligned to the icon buttons' right edge, on the last step's row.
    L_Tarvix->move(682 - L_Tarvix->width(), StepTops[4] + 16);
    connect(L_Tarvix, &ClickableLabel::clicked, this,
            [] { openInBrowser(QUrl(makerHomePageUrl())); });

    auto* separator = new QFrame(this);
    separator->setObjectName(QStringLiteral("Bevel1"));
    // A one-pixel line across the window, 10 pixels from each side of the 694-pixel width.
    separator->setGeometry(10, 339, 674, 1);
    separator->setStyleSheet(QStringLiteral("background: #c8d0da;"));
}

// Created on first use with this window as parent, so Qt deletes it with the window; the kept
// pointer lets the language hooks skip it until then.
NewConfigurationDialog& MainWindow::newProjectDialog() {
    if (!newProject_) newProject_ = new NewConfigurationDialog(state_, dialogs_, this);
    return *newProject_;
}

OpenConfigurationDialog& MainWindow::openConfDialog() {
    if (!openConf_) openConf_ = new OpenConfigurationDialog(state_, dialogs_, this);
    return *openConf_;
}

AboutBox& MainWindow::aboutBox() {
    if (!about_) {
        about_ = new AboutBox(this);
        about_->Set_Lang(state_.texts);
    }
    return *about_;
}

SoftOptionsDialog& MainWindow::softOptionsDialog() {
    if (!options_) {
        options_ = new SoftOptionsDialog(state_, dialogs_, this);
        options_->versionService = versionService;
        // The options dialog changes the language through Change_Language, so every created window
        // is relabelled, not only this one.
        options_->changeLanguage = [this] { Change_Language(); };
    }
    return *options_;
}

void MainWindow::setLanguageHook(LanguageSlot slot, std::function<void()> setLang) {
    // The slot's number indexes setLangHooks_; registering the same slot again replaces its hook.
    setLangHooks_[static_cast<int>(slot)] = std::move(setLang);
}

void MainWindow::Set_Lang() {
    const TextTable& t = state_.texts;
    setFittedText(L_Begin, t.text(TextBegin));
    for (int i = 0; i < 5; ++i)
        setFittedText(L_Step[i], t.text(i + 1));
    // Caption and hint text numbers for each step button.
    const struct {
        PictureButton* button;
        int caption;
        int hint;
    } stepButtons[] = {{Btn_New, 15, 22},
                       {Btn_Open, 16, 23},
                       {Btn_Prm_Gen, 20, 24},
                       {Btn_MQTT_Set_Topic, 21, 25},
                       {Btn_PROFIBUS_GSD, 52, 53},
                       {Btn_CreateBin, 17, 26},
                       {Btn_Monitor, TextMonitorButton, TextMonitorHint}};
    for (const auto& step : stepButtons) {
        step.button->setText(t.text(step.caption));
        step.button->setToolTip(t.text(step.hint));
    }
    Btn_Info->setToolTip(t.text(TextInformation));
    Btn_Opz->setToolTip(t.text(TextOptions));
    Btn_Close->setToolTip(t.text(TextCloseConfigurator));
    if (about_) about_->Set_Lang(t);
    // The update link is refreshed only when already shown; otherwise Timer_UpdateTimer sets its
    // text when it shows it.
    if (LL_Update->isVisibleTo(this))
        setFittedText(LL_Update, linkText(versionService.downloadPageUrl(),
                                          t.text(TextNewVersionAvailableClick)));
    showConfigurationLabels();
    update(); // the path between the step labels follows their widths
}

// Example: texts 300 pixels wide need 314, still the smallest frame of 348; texts 500 wide need
// 514, so the frame stops at 428 and the labels, 414 wide, are shortened.
void MainWindow::showConfigurationLabels() {
    const TextTable& t = state_.texts;
    const QString& name = state_.settings.activeProject;
    const bool named = !name.isEmpty();
    const QString first =
        named ? t.text(TextOpenedConfigurationConverter) : t.text(TextNoneConfigurationOpened);
    const QString second = named ? name : t.text(TextUseStep1OpenCreate);
    // The name stands out; the hint to use step 1 does not.
    QFont secondFont = L_Name_Conf_L2->font();
    secondFont.setBold(named);
    L_Name_Conf_L2->setFont(secondFont);

    // The frame grows to the right for longer texts (other languages, long names), up to the
    // icon buttons; what does not fit even then is shortened, the whole text is the hint.
    const int needed = qMax(L_Name_Conf->fontMetrics().horizontalAdvance(first),
                            L_Name_Conf_L2->fontMetrics().horizontalAdvance(second)) +
                       ConfigurationPadding;
    const int frameWidth = qBound(ConfigurationFrameWidth, needed, ConfigurationFrameMaxWidth);
    configurationFrame_->resize(frameWidth, configurationFrame_->height());
    const int labelWidth = frameWidth - ConfigurationPadding;
    for (QLabel* label : {L_Name_Conf, L_Name_Conf_L2})
        label->resize(labelWidth, label->height());
    // The first line loses its end, while the name keeps its start and end with the middle
    // removed.
    L_Name_Conf->setText(L_Name_Conf->fontMetrics().elidedText(first, Qt::ElideRight, labelWidth));
    L_Name_Conf_L2->setText(
        L_Name_Conf_L2->fontMetrics().elidedText(second, Qt::ElideMiddle, labelWidth));
    // A hint only when the second line was shortened, carrying the whole text.
    L_Name_Conf_L2->setToolTip(L_Name_Conf_L2->text() == second ? QString() : second);
}

void MainWindow::Change_Language() {
    Set_Lang();
    // Set_Lang first relabels this window, then each registered hook runs; empty slots are
    // skipped.
    for (const auto& setLang : setLangHooks_)
        if (setLang) setLang();
}

void MainWindow::Btn_Click(QAbstractButton* sender) {
    // The buttons that need no open project are handled first; the rest stop with an error when
    // none is open.
    runStep(dialogs_, [&] {
        if (sender == Btn_New) return Create_New_Project();
        if (sender == Btn_Open) return Open_Project();
        if (sender == Btn_Close) {
            close();
            return;
        }
        if (sender == Btn_Info) {
            runModal(aboutBox());
            return;
        }
        if (sender == Btn_Opz) return showOptions();
        if (!state_.hasOpenProject()) {
            dialogs_.showError(state_.texts.text(TextErrorProjectNotValid));
            return;
        }
        // A step whose function is unset does nothing when pressed.
        if (sender == Btn_Prm_Gen && steps.showParGen) return steps.showParGen();
        if (sender == Btn_MQTT_Set_Topic && steps.showMqttSetTopic) return steps.showMqttSetTopic();
        if (sender == Btn_PROFIBUS_GSD && steps.generateGsd) return steps.generateGsd();
        if (sender == Btn_CreateBin) return Update_Device();
        if (sender == Btn_Monitor && showMonitor) return showMonitor();
    });
}

void MainWindow::Create_New_Project() {
    // The configuration labels are refreshed only when the dialog is accepted.
    if (runModal(newProjectDialog()) == QDialog::Accepted) showConfigurationLabels();
}

void MainWindow::Open_Project() {
    OpenConfigurationDialog& openConf = openConfDialog();
    const bool accepted = runModal(openConf) == QDialog::Accepted;
    if (accepted) state_.openProject(openConf.Name_Conf());
    // Shown even after Cancel: the open configuration may have been renamed meanwhile.
    showConfigurationLabels();
}

void MainWindow::showOptions() {
    // Cancelling the options saves nothing and leaves the timer as it was.
    if (runModal(softOptionsDialog()) != QDialog::Accepted) return;
    // The timer follows the new settings even when they cannot be written.
    runStep(dialogs_, [this] { state_.saveSettings(); });
    applyUpdateTimer();
}

void MainWindow::Update_Device() {
    // A configuration that fails a check is neither compiled nor sent; a failing compile run
    // (thrown) ends the step here too: the update dialog does not open.
    if (steps.checkAndCompile)
        if (const auto failure = steps.checkAndCompile()) return showConfigurationFailure(*failure);
    // Without checkAndCompile set, the update dialog opens with no check at all.
    if (steps.showUpdateDialog) steps.showUpdateDialog();
}

void MainWindow::showConfigurationFailure(const ConfigurationFailure& failure) {
    const TextTable& t = state_.texts;
    // A communication failure names text 2 and text 20, the step 2 label and its button's caption;
    // any other names text 3 and text 21, those of step 3.
    const bool communication = failure.step == FixingStep::Communication;
    // "... Correct it in Step 2 - Set Communication:", then the check's own message.
    dialogs_.showError(t.text(TextNotCompiled) + t.text(communication ? 2 : 3) +
                       QStringLiteral(" - ") + t.text(communication ? 20 : 21) +
                       QStringLiteral(":\n\n") + failure.message);
}

void MainWindow::applyUpdateTimer() {
    // An active timer is not restarted, so saving options keeps the current countdown.
    if (!state_.updateCheckWanted())
        timer_.stop();
    else if (!timer_.isActive())
        timer_.start();
}

void MainWindow::Timer_UpdateTimer() {
    // Stopped while checking, so a slow check or an error dialog shown meanwhile cannot stack
    // further timeouts.
    timer_.stop();
    bool newer = false;
    // checkVersion, when set, replaces the default check against versionService; if the check
    // throws, newer stays false and the link is hidden.
    runStep(dialogs_,
            [&] { newer = checkVersion ? checkVersion() : Check_Version(versionService); });
    if (newer)
        setFittedText(LL_Update, linkText(versionService.downloadPageUrl(),
                                          state_.texts.text(TextNewVersionAvailableClick)));
    LL_Update->setVisible(newer);
    // Every later check, whatever this one found, waits CheckEveryMs.
    timer_.setInterval(CheckEveryMs);
    timer_.start();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // A failure to save is shown, but the user's close still happens.
    runStep(dialogs_, [this] { state_.saveSettings(); });
    event->accept();
}

void MainWindow::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    // The numbered path: a line from "Begin" down through the step labels, and from each
    // label across to its step.
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(PathColour, 2, Qt::SolidLine, Qt::RoundCap));
    // The vertical line runs at x = 34.
    const int x = StepLabelLeft + 18;
    QList<QLabel*> nodes{L_Begin};
    for (QLabel* label : L_Step)
        nodes.append(label);
    // Each segment leaves a 4-pixel gap below one label and above the next, from Begin down to
    // step 5.
    for (qsizetype i = 0; i + 1 < nodes.size(); ++i)
        p.drawLine(x, nodes[i]->geometry().bottom() + 4, x, nodes[i + 1]->geometry().top() - 4);
    for (QLabel* label : nodes) {
        const int y = label->geometry().center().y();
        const int from = label->geometry().right() + 5;
        // Each branch ends at 75; a label wide enough to reach past that, as a long translation
        // can be, gets no branch.
        const int to = (label == L_Begin ? 80 : StepButtonLeft) - 5;
        if (from < to) p.drawLine(from, y, to, y);
    }
}
