/*
 * Builds the fixed-size home window: a header, the open configuration's frame, five numbered step
 * buttons with two more beside steps 4 and 5, three icon buttons, and a drawn path joining the
 * step labels. Every click goes through stepButtonClicked, which runs the chosen action inside
 * runStep, so a thrown error ends as a message. Steps past opening a configuration come from
 * outside through the public hooks and do nothing while those are empty. The window's own dialogs
 * are made lazily as its children, and changeLanguage re-applies its texts and then each
 * registered dialog hook. A timer drives the version check: a first tick after FirstCheckMs, then
 * one every CheckEveryMs after each answer.
 */
#include "ui/main_window/main_window.h"

#include "common/text_index.h"
#include "ui/configurations/new_configuration_dialog.h"
#include "ui/configurations/open_configuration_dialog.h"
#include "ui/error_handler.h"
#include "ui/main_window/about_box.h"
#include "ui/main_window/soft_options_dialog.h"
#include "ui/on_demand/on_demand_features.h"
#include "ui/user_dialogs.h"
#include "ui/widgets/clickable_label.h"
#include "ui/widgets/picture_button.h"
#include "ui/widgets/pictures.h"
#include "ui/widgets/screen_fit.h"
#include "ui/widgets/ui_style.h"
#include "workspace/app_state.h"
#include "workspace/identity.h"

#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QPainter>

namespace {

// Where the five steps' buttons begin (their tops); each step's label sits 16 pixels lower.
constexpr std::array<int, 5> StepTops = {112, 156, 200, 244, 288};
constexpr int StepLabelLeft = 16;
constexpr int StepButtonLeft = 80;
const QColor PathColour(150, 178, 214);
// The frame around the configuration labels: 348 wide, wider for longer texts up to the
// icon buttons, with the labels 7 pixels inside it.
constexpr int ConfigurationFrameWidth = 348;
// In the designed layout the about button stands at 516, and 516 - 8 - 80 also gives 428. The
// compact layout lowers this limit; see showConfigurationLabels.
constexpr int ConfigurationFrameMaxWidth = 428;
// This is twice the 7-pixel inset, so the labels are this much narrower than the frame: 348 - 14 =
// 334.
constexpr int ConfigurationPadding = 14;
// The designed client area, and the narrower one for a screen without room for it (1280
// pixels at 200 %): the icon buttons move in beside the configuration frame.
constexpr QSize DesignedSize(694, 440);
// Right-aligning the three icon buttons in this width puts them at 440, 494 and 548, so the last
// ends 12 pixels from the 610 edge.
constexpr int CompactWidth = 610;
constexpr int IconButtonSize = 50;
constexpr int IconButtonGap = 8;
constexpr int CompactIconGap = 4;

// Square buttons, the 50 by 50 icon buttons, get a 34-pixel picture and the wide step buttons a
// 26-pixel one. The button is created as a child of parent, which deletes it with itself.
PictureButton* addPictureButton(QWidget* parent, const char* name, Picture picture, QRect at) {
    const int pictureSize = at.width() == at.height() ? 34 : 26;
    auto* button = new PictureButton(drawPicture(picture, pictureSize), parent);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(at);
    return button;
}

} // namespace

MainWindow::MainWindow(AppState& state, UserDialogs& dialogs, QWidget* parent)
    : QWidget(parent), state_(state), dialogs_(dialogs), versionQuery_(onDemandVersionFetch()) {
    setObjectName(QStringLiteral("MainWindow"));
    setWindowTitle(Identity::WindowTitle);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(DesignedSize);
    applyBaseFont(this);
    QPalette light = palette();
    light.setColor(QPalette::Window, QColor(246, 248, 251));
    setPalette(light);
    setAutoFillBackground(true);

    // By default the dialog runs through exec. The member is public, so it can be replaced before
    // any button is used.
    runModal = [](QDialog& dialog) { return dialog.exec(); };
    buildControls();
    setLanguageHook(LanguageSlot::NewConfiguration, [this] {
        if (newConfiguration_) newConfiguration_->applyTexts();
    });
    setLanguageHook(LanguageSlot::OpenConf, [this] {
        if (openConf_) openConf_->applyTexts();
    });
    setLanguageHook(LanguageSlot::SoftOptions, [this] {
        if (options_) options_->applyTexts();
    });

    timer_.setObjectName(QStringLiteral("updateTimer"));
    // The first tick comes FirstCheckMs after the start. showVersionAnswer later switches the
    // interval to CheckEveryMs.
    timer_.setInterval(FirstCheckMs);
    connect(&timer_, &QTimer::timeout, this, [this] { updateTimerFired(); });
    connect(&versionQuery_, &VersionQuery::finished, this,
            [this](bool newer) { showVersionAnswer(newer); });
    // This starts the timer only when the settings want update checks.
    applyUpdateTimer();
    // The texts must be in place before arrangeForScreen, because it sizes the configuration frame
    // from their widths.
    applyTexts();
    // The close button stays in view when a small screen makes the window scroll.
    keepInTopRightCorner(closeButton_);
    arrangeForScreen();
    keepOnScreen(this);
}

void MainWindow::arrangeForScreen() {
    // The room a frame takes, as the screen keeper reserves it.
    const QSize frameRoom(8, fontMetrics().height() + 20);
    // Example: a screen area 1280 pixels wide leaves 1272, which is at least 694, so the designed
    // width stays. Anything under 694 pixels of room switches to CompactWidth.
    const QSize room = programScreenArea(this).size() - frameRoom;
    const bool compact = room.width() < DesignedSize.width();
    const int width = compact ? CompactWidth : DesignedSize.width();
    const int iconGap = compact ? CompactIconGap : IconButtonGap;
    // Right-aligned, 12 pixels in from the window's right edge.
    int left = width - 12 - 3 * IconButtonSize - 2 * iconGap;
    // Designed: 694 - 12 - 150 - 16 = 516, which places the buttons at 516, 574 and 632 as built.
    // Compact: 610 - 12 - 150 - 8 = 440.
    for (PictureButton* button : {aboutButton_, optionsButton_, closeButton_}) {
        button->move(left, button->y());
        left += IconButtonSize + iconGap;
    }
    // Both widgets are found by object name, so these lookups depend on the names set in
    // buildControls.
    auto* makerLink = findChild<QWidget*>(QStringLiteral("makerLink"));
    makerLink->move(width - 12 - makerLink->width(), makerLink->y());
    findChild<QWidget*>(QStringLiteral("Bevel1"))->resize(width - 20, 1);
    setFixedSize(width, DesignedSize.height());
    // This runs last, because the frame's widest size depends on where the about button now
    // stands.
    showConfigurationLabels();
}

void MainWindow::buildControls() {
    // This description is replaced by the translated one in applyTexts.
    addHeader(this, 16, 8, 42).description->setText(Identity::ProductDescription);
    findChild<QLabel*>(QStringLiteral("descriptionLabel"))->adjustSize();

    startLabel_ = addLabel(this, "startLabel", {StepLabelLeft, 84});
    configurationFrame_ = new QFrame(this);
    configurationFrame_->setObjectName(QStringLiteral("CP_Conf"));
    configurationFrame_->setGeometry(80, 70, 348, 36);
    configurationFrame_->setFrameShape(QFrame::StyledPanel);
    configurationFrame_->setStyleSheet(
        QStringLiteral("#CP_Conf { background: white; border: 1px solid #b8c0cc; "
                       "border-radius: 3px; }"));
    // The label x of 87 sits 7 pixels inside the frame's left edge at 80. The labels' width of 334
    // is the frame's 348 less ConfigurationPadding.
    configurationNameLabel_ = addLabel(this, "configurationNameLabel", {87, 74});
    configurationNameLabel2_ = addLabel(this, "configurationNameLabel2", {87, 88});
    QFont small = font();
    small.setPixelSize(11);
    configurationNameLabel_->setFont(small);
    // Only the second label's bold survives, since showConfigurationLabels sets it each time from
    // whether a configuration is named.
    small.setBold(true);
    configurationNameLabel2_->setFont(small);
    for (QLabel* label : {configurationNameLabel_, configurationNameLabel2_})
        label->resize(334, 14);

    newVersionLink_ = addLabel(this, "newVersionLink", {208, 19});
    newVersionLink_->setTextFormat(Qt::RichText);
    newVersionLink_->hide();
    // The link text comes from linkText in showVersionAnswer, and activating it opens that address
    // in the browser.
    connect(newVersionLink_, &QLabel::linkActivated, this,
            [](const QString& url) { openInBrowser(QUrl(url)); });

    // These positions are the designed layout; arrangeForScreen moves the buttons sideways for a
    // narrow screen.
    aboutButton_ = addPictureButton(this, "aboutButton", Picture::Information, {516, 8, 50, 50});
    optionsButton_ = addPictureButton(this, "optionsButton", Picture::Options, {574, 8, 50, 50});
    closeButton_ = addPictureButton(this, "closeButton", Picture::Close, {632, 8, 50, 50});

    // Each label sits 16 pixels below its step's button top, for example step 1 at 112 + 16 = 128.
    for (int i = 0; i < 5; ++i)
        stepLabels_[i] = addLabel(this, qPrintable(QStringLiteral("stepLabel%1").arg(i + 1)),
                                  {StepLabelLeft, StepTops[i] + 16});
    QFont stepFont = font();
    stepFont.setBold(true);
    for (QLabel* label : stepLabels_) {
        label->setFont(stepFont);
        label->setStyleSheet(QStringLiteral("color: #2a5d9f;"));
    }
    startLabel_->setFont(stepFont);
    startLabel_->setStyleSheet(QStringLiteral("color: #2a5d9f;"));

    // The default left of 80 equals StepButtonLeft. A left of 258 places a second button on the
    // same row as the first: 80 + 170 + 8.
    auto stepButton = [this](const char* name, Picture picture, int step, int left = 80) {
        return addPictureButton(this, name, picture, {left, StepTops[step - 1], 170, 36});
    };
    newButton_ = stepButton("newButton", Picture::NewConfiguration, 1);
    openButton_ = stepButton("openButton", Picture::OpenConfiguration, 1, 258);
    parametersButton_ = stepButton("parametersButton", Picture::Communication, 2);
    topicsButton_ = stepButton("topicsButton", Picture::MqttTopics, 3);
    gsdButton_ = stepButton("gsdButton", Picture::GsdFile, 4);
    deviceUpdateButton_ = stepButton("deviceUpdateButton", Picture::UpdateDevice, 5);
    // Beside step 5: after the update, the installer watches the signals arrive.
    monitorButton_ = stepButton("monitorButton", Picture::MqttTopics, 5, 258);
    // Beside step 4: the hand-over report of the open configuration, also without an update.
    reportButton_ = stepButton("reportButton", Picture::GsdFile, 4, 258);

    // Every button, the icon buttons included, shares one handler that tells them apart by the
    // sender.
    for (PictureButton* button : {newButton_, openButton_, parametersButton_, topicsButton_,
                                  gsdButton_, deviceUpdateButton_, monitorButton_, reportButton_,
                                  aboutButton_, optionsButton_, closeButton_})
        connect(button, &QAbstractButton::clicked, this,
                [this, button] { stepButtonClicked(button); });

    auto* makerLink = new ClickableLabel(Identity::MakerWebAddress, this);
    makerLink->setObjectName(QStringLiteral("makerLink"));
    makerLink->setStyleSheet(QStringLiteral("color: #1f5fb4; text-decoration: underline;"));
    makerLink->setCursor(Qt::PointingHandCursor);
    // The link is sized to its text first so the move below can right-align it. 682 is the
    // designed width 694 less 12; arrangeForScreen repeats this for the width actually used.
    makerLink->adjustSize();
    // Right-aligned to the icon buttons' right edge, on the last step's row.
    makerLink->move(682 - makerLink->width(), StepTops[4] + 16);
    connect(makerLink, &ClickableLabel::clicked, this,
            [] { openInBrowser(QUrl(makerHomePageUrl())); });

    auto* separator = new QFrame(this);
    separator->setObjectName(QStringLiteral("Bevel1"));
    // Its width is 694 - 20. arrangeForScreen resizes it for the width in use.
    separator->setGeometry(10, 339, 674, 1);
    separator->setStyleSheet(QStringLiteral("background: #c8d0da;"));
}

// The dialog is made on first use as a child of this window, so Qt deletes it with the window.
// Later calls return the same dialog.
NewConfigurationDialog& MainWindow::newConfigurationDialog() {
    if (!newConfiguration_) newConfiguration_ = new NewConfigurationDialog(state_, dialogs_, this);
    return *newConfiguration_;
}

OpenConfigurationDialog& MainWindow::openConfDialog() {
    if (!openConf_) openConf_ = new OpenConfigurationDialog(state_, dialogs_, this);
    return *openConf_;
}

// The about box is handed the texts when it is made. From then on applyTexts refreshes it, because
// about_ is set.
AboutBox& MainWindow::aboutBox() {
    if (!about_) {
        about_ = new AboutBox(this);
        about_->applyTexts(state_.texts);
    }
    return *about_;
}

// The dialog gets the version service in force when it is made. Its changeLanguage hook calls this
// window's changeLanguage, which re-applies every registered window's texts.
SoftOptionsDialog& MainWindow::softOptionsDialog() {
    if (!options_) {
        options_ = new SoftOptionsDialog(state_, dialogs_, this);
        options_->versionService = versionService;
        options_->changeLanguage = [this] { changeLanguage(); };
    }
    return *options_;
}

// The slot's enum value is the array index, so each slot holds one hook; a later call for the same
// slot replaces the earlier hook.
void MainWindow::setLanguageHook(LanguageSlot slot, std::function<void()> setLang) {
    setLangHooks_[static_cast<int>(slot)] = std::move(setLang);
}

void MainWindow::applyTexts() {
    const TextTable& t = state_.texts;
    // The title and the product's description in the user's language (English as they are).
    setWindowTitle(t.text(TextWindowTitle));
    auto* description = findChild<QLabel*>(QStringLiteral("descriptionLabel"));
    description->setText(t.text(TextProductDescription));
    description->adjustSize();
    setFittedText(startLabel_, t.text(TextBegin));
    // The five step labels use consecutive text numbers starting at TextFirstStepLabel.
    for (int i = 0; i < 5; ++i)
        setFittedText(stepLabels_[i], t.text(TextFirstStepLabel + i));
    const struct {
        PictureButton* button;
        int caption;
        int hint;
    } stepButtons[] = {{newButton_, TextNewConfigurationButton, TextNewConfigurationHint},
                       {openButton_, TextOpenConfigurationButton, TextOpenConfigurationHint},
                       {parametersButton_, TextCommunicationButton, TextCommunicationHint},
                       {topicsButton_, TextTopicsButton, TextTopicsHint},
                       {gsdButton_, TextGsdButton, TextGsdHint},
                       {deviceUpdateButton_, TextUpdateDeviceButton, TextUpdateDeviceHint},
                       {monitorButton_, MonitorText::ButtonCaption, MonitorText::ButtonHint},
                       {reportButton_, TextHandOverReportButton, TextSavePDFReportOpen}};
    // Each step button takes its caption and hint in one pass; the monitor button's texts come
    // from MonitorText.
    for (const auto& step : stepButtons) {
        step.button->setText(t.text(step.caption));
        step.button->setToolTip(t.text(step.hint));
    }
    aboutButton_->setToolTip(t.text(TextAboutButtonHint));
    optionsButton_->setToolTip(t.text(TextOptions));
    closeButton_->setToolTip(t.text(TextCloseConfigurator));
    if (about_) about_->applyTexts(t);
    // The link is re-texted only while shown, since showVersionAnswer sets its text when it
    // appears.
    if (newVersionLink_->isVisibleTo(this))
        setFittedText(newVersionLink_,
                      linkText(versionService.downloadPageUrl(), t.text(TextNewVersionAvailable)));
    // This re-fits the configuration frame, because the new texts may be longer or shorter than
    // the old ones.
    showConfigurationLabels();
    update(); // the path between the step labels follows their widths
}

void MainWindow::showConfigurationLabels() {
    const TextTable& t = state_.texts;
    const QString& name = state_.settings.activeConfiguration;
    const bool named = !name.isEmpty();
    const QString first =
        named ? t.text(TextOpenedConfigurationConverter) : t.text(TextNoneConfigurationOpened);
    const QString second = named ? name : t.text(TextUseStep1OpenCreate);
    // The name stands out; the hint to use step 1 does not.
    QFont secondFont = configurationNameLabel2_->font();
    secondFont.setBold(named);
    configurationNameLabel2_->setFont(secondFont);

    // The frame grows to the right for longer texts (other languages, long names), up to the
    // icon buttons; what does not fit even then is shortened, the whole text is the hint.
    const int needed = qMax(configurationNameLabel_->fontMetrics().horizontalAdvance(first),
                            configurationNameLabel2_->fontMetrics().horizontalAdvance(second)) +
                       ConfigurationPadding;
    // Up to the icon buttons, wherever they stand.
    const int maxWidth =
        qMin(ConfigurationFrameMaxWidth, aboutButton_->x() - 8 - configurationFrame_->x());
    // Example in the designed layout: a needed width of 300 gives 348, and 500 gives 428 with
    // labels of 414. In the compact layout the about button at 440 caps the width at 352.
    const int frameWidth = qBound(ConfigurationFrameWidth, needed, maxWidth);
    configurationFrame_->resize(frameWidth, configurationFrame_->height());
    const int labelWidth = frameWidth - ConfigurationPadding;
    for (QLabel* label : {configurationNameLabel_, configurationNameLabel2_})
        label->resize(labelWidth, label->height());
    // The first text is cut at its end. The name is cut in the middle so that its start and end
    // stay readable.
    configurationNameLabel_->setText(
        configurationNameLabel_->fontMetrics().elidedText(first, Qt::ElideRight, labelWidth));
    configurationNameLabel2_->setText(
        configurationNameLabel2_->fontMetrics().elidedText(second, Qt::ElideMiddle, labelWidth));
    // The tooltip carries the full text only when the label shows a shortened one.
    configurationNameLabel2_->setToolTip(configurationNameLabel2_->text() == second ? QString()
                                                                                    : second);
}

// The window's own texts come first, then the hooks in LanguageSlot order; empty slots are
// skipped.
void MainWindow::changeLanguage() {
    applyTexts();
    for (const auto& setLang : setLangHooks_)
        if (setLang) setLang();
}

void MainWindow::stepButtonClicked(QAbstractButton* sender) {
    // The whole choice runs inside runStep, so an exception thrown by any step reaches the general
    // error handler and the window stays open.
    runStep(dialogs_, [&] {
        if (sender == newButton_) return createConfiguration();
        if (sender == openButton_) return openConfiguration();
        // Close, about and options are checked before the open-configuration test, so they work
        // with no configuration open.
        if (sender == closeButton_) {
            close();
            return;
        }
        if (sender == aboutButton_) {
            runModal(aboutBox());
            return;
        }
        if (sender == optionsButton_) return showOptions();
        // Steps 2 to 5, the monitor and the report all need an open configuration.
        if (!state_.hasOpenConfiguration()) {
            dialogs_.showError(state_.texts.text(TextErrorConfigurationNotValid));
            return;
        }
        // Each plugged-in action runs only when its hook is set. With the hook unset, the click
        // ends here and nothing happens.
        if (sender == parametersButton_ && steps.showParGen) return steps.showParGen();
        if (sender == topicsButton_ && steps.showMqttSetTopic) return steps.showMqttSetTopic();
        if (sender == gsdButton_ && steps.generateGsd) return steps.generateGsd();
        if (sender == deviceUpdateButton_) return updateDevice();
        if (sender == monitorButton_ && showMonitor) return showMonitor();
        if (sender == reportButton_ && saveHandoverReport) return saveHandoverReport();
    });
}

void MainWindow::createConfiguration() {
    if (runModal(newConfigurationDialog()) == QDialog::Accepted) showConfigurationLabels();
}

void MainWindow::openConfiguration() {
    OpenConfigurationDialog& openConf = openConfDialog();
    const bool accepted = runModal(openConf) == QDialog::Accepted;
    // Only an accepted choice opens the chosen name.
    if (accepted) state_.openConfiguration(openConf.chosenName());
    // Shown even after Cancel: the open configuration may have been renamed meanwhile.
    showConfigurationLabels();
}

void MainWindow::openArchive(const QString& file) {
    runStep(dialogs_, [&] {
        const QString name = openConfDialog().importArchiveFile(file);
        // An empty name from the import leaves the open configuration and the labels as they were.
        if (name.isEmpty()) return;
        state_.openConfiguration(name);
        showConfigurationLabels();
    });
}

void MainWindow::showOptions() {
    // Cancel leaves the settings unsaved and the timer untouched.
    if (runModal(softOptionsDialog()) != QDialog::Accepted) return;
    // The timer follows the new settings even when they cannot be written.
    runStep(dialogs_, [this] { state_.saveSettings(); });
    applyUpdateTimer();
}

void MainWindow::updateDevice() {
    // A configuration that fails a check is neither compiled nor sent; a failing compile run
    // (thrown) ends the step here too: the update dialog does not open.
    if (steps.checkAndCompile)
        if (const auto failure = steps.checkAndCompile()) return showConfigurationFailure(*failure);
    // This is reached only when no check failed. Without a checkAndCompile hook, the update dialog
    // opens directly.
    if (steps.showUpdateDialog) steps.showUpdateDialog();
}

void MainWindow::showConfigurationFailure(const ConfigurationFailure& failure) {
    const TextTable& t = state_.texts;
    // A communication failure gets the step 2 texts; every other step gets the step 3 texts.
    const bool communication = failure.step == FixingStep::Communication;
    // "... Correct it in Step 2 - Set Communication:", then the check's own message.
    dialogs_.showError(t.text(TextNotCompiled) +
                       t.text(communication ? TextCommunicationStepLabel : TextTopicsStepLabel) +
                       QStringLiteral(" - ") +
                       t.text(communication ? TextCommunicationButton : TextTopicsButton) +
                       QStringLiteral(":\n\n") + failure.message);
}

// Once showVersionAnswer has set CheckEveryMs, a restart here keeps that interval. So only a start
// before the first answer waits FirstCheckMs.
void MainWindow::applyUpdateTimer() {
    if (!state_.updateCheckWanted())
        timer_.stop();
    else if (!timer_.isActive())
        timer_.start();
}

void MainWindow::updateTimerFired() {
    // No tick while the query runs; the answer starts the next two hours.
    timer_.stop();
    // A set checkVersion hook is asked synchronously inside runStep. If it throws, newer stays
    // false: the link is hidden and the next check is still scheduled. Otherwise the asynchronous
    // query answers through its finished signal, which was connected in the constructor.
    if (checkVersion) {
        bool newer = false;
        runStep(dialogs_, [&] { newer = checkVersion(); });
        showVersionAnswer(newer);
        return;
    }
    versionQuery_.start(versionService);
}

void MainWindow::showVersionAnswer(bool newer) {
    // A false answer hides a link shown by an earlier answer.
    if (newer)
        setFittedText(newVersionLink_, linkText(versionService.downloadPageUrl(),
                                                state_.texts.text(TextNewVersionAvailable)));
    newVersionLink_->setVisible(newer);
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
    // x = 16 + 18 = 34, the column of the vertical path.
    const int x = StepLabelLeft + 18;
    QList<QLabel*> nodes{startLabel_};
    for (QLabel* label : stepLabels_)
        nodes.append(label);
    // Vertical segments join each node to the next, keeping 4 pixels clear below one label and
    // above the next.
    for (qsizetype i = 0; i + 1 < nodes.size(); ++i)
        p.drawLine(x, nodes[i]->geometry().bottom() + 4, x, nodes[i + 1]->geometry().top() - 4);
    for (QLabel* label : nodes) {
        const int y = label->geometry().center().y();
        const int from = label->geometry().right() + 5;
        // Horizontal segments stop 5 pixels before the buttons at 80. A label reaching past 75
        // gets no segment, because from is then not less than to.
        const int to = (label == startLabel_ ? 80 : StepButtonLeft) - 5;
        if (from < to) p.drawLine(from, y, to, y);
    }
}
