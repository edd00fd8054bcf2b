/*
 * Builds a fixed-size dialog with three tabs: a paged language chooser, the internet and
 * update-check switches with a manual update check, and two table settings. Each showing reloads
 * every control and the language list from state_.settings through prepareShowing. Edits stay in
 * the widgets and in languageInUse_ until okClicked copies them into the settings and accepts.
 * Choosing a language loads its texts at once but puts settings.language back, so Cancel keeps the
 * stored language. The manual check either calls checkVersion at once or starts versionQuery_,
 * whose answered signal re-enables the button and shows the result in checkUpdateLink_.
 */
#include "ui/main_window/soft_options_dialog.h"

#include "common/text_index.h"
#include "software_update/version_check.h"
#include "ui/error_handler.h"
#include "ui/main_window/language_pages.h"
#include "ui/on_demand/on_demand_features.h"
#include "ui/widgets/clickable_label.h"
#include "ui/widgets/screen_fit.h"
#include "ui/widgets/ui_style.h"
#include "workspace/app_state.h"

#include <QCheckBox>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>

namespace {

// The dialog places every control by absolute coordinates instead of layouts, so each button gets
// its final rectangle here.
QPushButton* addPlacedButton(QWidget* parent, const char* name, QRect geometry) {
    QPushButton* button = addButton(parent, QLatin1String(name));
    button->setGeometry(geometry);
    return button;
}

// Only the position is set; the width follows the text through adjustSize in applyTexts.
QCheckBox* addCheckBox(QWidget* parent, const char* name, QPoint at) {
    auto* box = new QCheckBox(parent);
    box->setObjectName(QLatin1String(name));
    box->move(at);
    return box;
}
} // namespace

// The tabs are built before applyTexts because it sets texts on widgets of all three tabs;
// keepOnScreen runs last, once the fixed size is known.
SoftOptionsDialog::SoftOptionsDialog(AppState& state, UserDialogs& dialogs, QWidget* parent)
    : QDialog(parent), state_(state), versionQuery_(onDemandVersionFetch()), dialogs_(dialogs) {
    setObjectName(QStringLiteral("SoftOptionsDialog"));
    applyBaseFont(this);
    setFixedSize(509, 373);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    // addHeader returns more than the label; only its description label is kept for applyTexts.
    descriptionLabel_ = addHeader(this, 12, 6, 38).description;

    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("tabs"));
    tabs_->setGeometry(8, 62, 493, 262);
    // The pages are created without a parent; addTab below gives them the tab widget as parent.
    languageTab_ = new QWidget;
    languageTab_->setObjectName(QStringLiteral("languageTab"));
    connectionTab_ = new QWidget;
    connectionTab_->setObjectName(QStringLiteral("connectionTab"));
    settingsTab_ = new QWidget;
    settingsTab_->setObjectName(QStringLiteral("settingsTab"));
    // The tab titles stay empty here; applyTexts sets them by index 0, 1 and 2, so this order must
    // match.
    tabs_->addTab(languageTab_, QString());
    tabs_->addTab(connectionTab_, QString());
    tabs_->addTab(settingsTab_, QString());
    buildLanguageTab(languageTab_);
    buildConnectionTab(connectionTab_);
    buildSettingsTab(settingsTab_);

    okButton_ = addPlacedButton(this, "okButton", QRect(321, 335, 85, 28));
    okButton_->setDefault(true);
    cancelButton_ = addPlacedButton(this, "cancelButton", QRect(414, 335, 85, 28));
    // OK goes through runStep with dialogs_, while Cancel only rejects, so no setting changes on
    // Cancel.
    connect(okButton_, &QPushButton::clicked, this,
            [this] { runStep(dialogs_, [this] { okClicked(); }); });
    connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);
    applyTexts();
    keepOnScreen(this);
}

void SoftOptionsDialog::buildLanguageTab(QWidget* tab) {
    chooseLanguageLabel_ = new QLabel(tab);
    chooseLanguageLabel_->setObjectName(QStringLiteral("chooseLanguageLabel"));
    chooseLanguageLabel_->setGeometry(12, 10, 460, 18);
    // Slots 1 to 3 form the left column, 4 to 6 the right one, top to bottom.
    for (int k = 0; k < 6; ++k) {
        // For k = 4 (slot 5): left = 252 and top = 36 + 1 * 56 = 92, the middle of the right
        // column.
        const int left = k < 3 ? 24 : 252;
        const int top = 36 + (k % 3) * 56;
        auto* flag = new ClickableLabel(tab);
        flag->setObjectName(QStringLiteral("languageFlag%1").arg(k + 1));
        flag->setGeometry(left, top, 48, 48);
        flag->setScaledContents(true);
        flag->setCursor(Qt::PointingHandCursor);
        auto* name = new ClickableLabel(tab);
        name->setObjectName(QStringLiteral("languageName%1").arg(k + 1));
        name->setGeometry(left + 58, top + 15, 160, 18);
        name->setCursor(Qt::PointingHandCursor);
        // Index k holds slot k + 1, which is the number languageClicked receives.
        languageFlags_[k] = flag;
        languageNames_[k] = name;
        // Clicking the flag or the name chooses the same slot.
        for (ClickableLabel* control : {flag, name})
            connect(control, &ClickableLabel::clicked, this,
                    [this, k] { runStep(dialogs_, [this, k] { languageClicked(k + 1); }); });
    }
    previousPageButton_ = addPlacedButton(tab, "previousPageButton", QRect(12, 204, 90, 26));
    nextPageButton_ = addPlacedButton(tab, "nextPageButton", QRect(383, 204, 90, 26));
    languagePageLabel_ = new QLabel(tab);
    languagePageLabel_->setObjectName(QStringLiteral("languagePageLabel"));
    languagePageLabel_->setGeometry(110, 208, 265, 18);
    languagePageLabel_->setAlignment(Qt::AlignCenter);
    // Each lambda captures its own button, so pageButtonClicked can tell the direction.
    for (QPushButton* button : {previousPageButton_, nextPageButton_})
        connect(button, &QPushButton::clicked, this, [this, button] { pageButtonClicked(button); });
}

void SoftOptionsDialog::buildConnectionTab(QWidget* tab) {
    internetCheckBox_ = addCheckBox(tab, "internetCheckBox", QPoint(16, 16));
    // This box is enabled only while the internet box is checked, see applyUpdateCheckBoxes.
    updateCheckCheckBox_ =
        addCheckBox(tab, "updateCheckCheckBox", QPoint(40, 44)); // indented under the first
    checkUpdateButton_ = addPlacedButton(tab, "checkUpdateButton", QRect(16, 84, 220, 28));
    checkUpdateLink_ = new QLabel(tab);
    checkUpdateLink_->setObjectName(QStringLiteral("checkUpdateLink"));
    // Room for why the server could not be reached.
    checkUpdateLink_->setGeometry(16, 124, 460, 90);
    checkUpdateLink_->setWordWrap(true);
    checkUpdateLink_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    checkUpdateLink_->setTextFormat(Qt::RichText);
    // Only the Newer answer puts a link into this rich-text label; it opens in the browser.
    connect(checkUpdateLink_, &QLabel::linkActivated, this,
            [](const QString& url) { openInBrowser(QUrl(url)); });
    // QCheckBox::clicked fires only on user clicks, not on setChecked, so prepareShowing calls
    // applyUpdateCheckBoxes itself.
    for (QCheckBox* box : {internetCheckBox_, updateCheckCheckBox_})
        connect(box, &QCheckBox::clicked, this, [this] { applyUpdateCheckBoxes(); });
    connect(checkUpdateButton_, &QPushButton::clicked, this,
            [this] { runStep(dialogs_, [this] { checkUpdateClicked(); }); });
    // The button disabled while asking is re-enabled here, provided the internet box is still
    // checked.
    connect(&versionQuery_, &VersionQuery::answered, this, [this](const VersionCheck& check) {
        applyUpdateCheckBoxes();
        showVersionAnswer(check);
    });
}

void SoftOptionsDialog::buildSettingsTab(QWidget* tab) {
    enterJumpsCheckBox_ = addCheckBox(tab, "enterJumpsCheckBox", QPoint(16, 16));
    autoSizeCheckBox_ = addCheckBox(tab, "autoSizeCheckBox", QPoint(16, 44));
    for (QCheckBox* box : {enterJumpsCheckBox_, autoSizeCheckBox_})
        connect(box, &QCheckBox::clicked, this, [this] { applyUpdateCheckBoxes(); });
}

// Called at construction and, when changeLanguage is not set, after a language change.
void SoftOptionsDialog::applyTexts() {
    const TextTable& t = state_.texts;
    setWindowTitle(t.text(TextSoftwareOptions));
    setFittedText(descriptionLabel_, t.text(TextSoftwareOptions2));
    tabs_->setTabText(0, t.text(TextLanguage));
    tabs_->setTabText(1, t.text(TextConnectionOptions));
    tabs_->setTabText(2, t.text(TextSoftwareSettings));
    previousPageButton_->setText(t.text(TextPrevious));
    nextPageButton_->setText(t.text(TextNext));
    internetCheckBox_->setText(t.text(TextEnableInternetConnection));
    updateCheckCheckBox_->setText(t.text(TextCheckSoftwareUpdateAt));
    checkUpdateButton_->setText(t.text(TextCheckAvailableUpdate));
    okButton_->setText(t.text(TextOptionsOK));
    cancelButton_->setText(t.text(TextOptionsCancel));
    enterJumpsCheckBox_->setText(t.text(TextJumpIntoNextField));
    autoSizeCheckBox_->setText(t.text(TextEnableAutoSizeTable));
    // The boxes were only moved, never sized, so each one is resized to its new text.
    for (QCheckBox* box :
         {internetCheckBox_, updateCheckCheckBox_, enterJumpsCheckBox_, autoSizeCheckBox_})
        box->adjustSize();
    chooseLanguageLabel_->setText(t.text(TextSelectedLanguage));
    // A fixed "1 / 1" placeholder; showPageLabel writes the real page and count.
    languagePageLabel_->setText(t.text(TextPage) + QLatin1Char('1') + t.text(TextPageSeparator) +
                                QLatin1Char('1'));
}

// Each showing starts again from the stored settings, which drops what a cancelled showing left in
// the widgets.
void SoftOptionsDialog::showEvent(QShowEvent* event) {
    prepareShowing();
    QDialog::showEvent(event);
}

void SoftOptionsDialog::prepareShowing() {
    const AppSettings& s = state_.settings;
    // Only okClicked stores this value; languageClicked changes it in the meantime.
    languageInUse_ = s.language;
    fillLanguageList();
    // An answer from an earlier showing is hidden.
    checkUpdateLink_->hide();
    tabs_->setCurrentWidget(languageTab_);
    internetCheckBox_->setChecked(s.enableInternet);
    updateCheckCheckBox_->setChecked(s.enableUpdate);
    enterJumpsCheckBox_->setChecked(s.enableJumpFieldTables);
    autoSizeCheckBox_->setChecked(s.doubleClickAutoSize);
    applyUpdateCheckBoxes();
}

void SoftOptionsDialog::fillLanguageList() {
    // The first entry of languageDirs is dropped before the list is given to languageFiles.
    languageFiles_ =
        languageFiles(state_.workspace.languageDir, state_.workspace.languageDirs().mid(1));
    // Each new list opens on page 1.
    showPage_ = 1;
    showLanguagePage(1);
}

void SoftOptionsDialog::showPageLabel() {
    const TextTable& t = state_.texts;
    chooseLanguageLabel_->setText(t.text(TextSelectedLanguage) + languageInUse_);
    languagePageLabel_->setText(t.text(TextPage) + QString::number(showPage_) +
                                t.text(TextPageSeparator) +
                                QString::number(LanguagePages::pageCount(languageFiles_.size())));
}

// Previous is hidden on page 1 and Next on the last page; with a single page both are hidden.
void SoftOptionsDialog::showLanguagePage(int page) {
    showPageLabel();
    const int count = languageFiles_.size();
    const int pages = LanguagePages::pageCount(count);
    previousPageButton_->setVisible(page != 1);
    nextPageButton_->setVisible(page != pages);

    // shown counts the entries on this page, so slots above it are hidden.
    const int shown = LanguagePages::shownOn(page, count);
    for (int k = 1; k <= 6; ++k) {
        // Slot 1 stays even when the page is empty.
        const bool visible = k == 1 || k <= shown;
        languageFlags_[k - 1]->setVisible(visible);
        languageNames_[k - 1]->setVisible(visible);
    }
    for (int k = 1; k <= shown; ++k) {
        // entryIndex maps page and slot to the position in languageFiles_.
        const QString name = languageName(languageFiles_.at(LanguagePages::entryIndex(page, k)));
        languageNames_[k - 1]->setText(name);
        const QString picture = flagPicture(state_.workspace.languageDirs(), name);
        // An empty path gives a null pixmap, which hides the flag and leaves the name alone in the
        // slot.
        const QPixmap flag = picture.isEmpty() ? QPixmap() : QPixmap(picture);
        languageFlags_[k - 1]->setPixmap(flag);
        languageFlags_[k - 1]->setVisible(!flag.isNull());
    }
}

// Example: with 3 pages on page 3, Next finds 3 >= 4 false and stays; Previous on page 1 stays
// too. The page is shown again either way.
void SoftOptionsDialog::pageButtonClicked(QPushButton* sender) {
    const int pages = LanguagePages::pageCount(languageFiles_.size());
    if (sender == nextPageButton_ && pages >= showPage_ + 1) ++showPage_;
    if (sender == previousPageButton_ && showPage_ >= 2) --showPage_;
    showLanguagePage(showPage_);
}

void SoftOptionsDialog::languageClicked(int slot) {
    const int entry = LanguagePages::entryIndex(showPage_, slot);
    // On an empty page, slot 1 stays visible, and this check makes a click on it do nothing.
    if (entry < 0 || entry >= languageFiles_.size()) return; // an empty slot chooses nothing
    const QString name = languageName(languageFiles_.at(entry));
    const TextTable& t = state_.texts;
    // Answering No leaves the language, the texts and the settings as they were.
    if (!dialogs_.askYesNo(t.text(TextDoYouWantChange) + languageInUse_ +
                           t.text(TextChangeLanguageTo) + name + t.text(TextChangeLanguageEnd)))
        return;
    languageInUse_ = name;
    // The texts change now; Language itself only on OK.
    const QString former = state_.settings.language;
    state_.settings.language = name;
    state_.loadLanguage();
    state_.settings.language = former;
    // The main window's handler takes over when set; otherwise only this dialog's texts are
    // renewed.
    if (changeLanguage)
        changeLanguage();
    else
        applyTexts();
    // applyTexts starts the page label afresh; show the page the user is on.
    showPageLabel();
}

void SoftOptionsDialog::applyUpdateCheckBoxes() {
    // The check at start needs the internet; so does the check by hand, and nothing more.
    updateCheckCheckBox_->setEnabled(internetCheckBox_->isChecked());
    checkUpdateButton_->setEnabled(internetCheckBox_->isChecked());
}

void SoftOptionsDialog::checkUpdateClicked() {
    // A true result counts as Newer and false as UpToDate, with no failure text; no query starts
    // and the button stays enabled.
    if (checkVersion) {
        showVersionAnswer(checkVersion() ? VersionCheck{VersionCheck::Outcome::Newer, {}}
                                         : VersionCheck{VersionCheck::Outcome::UpToDate, {}});
        return;
    }
    // Asked by hand, a program without its module says so (the timed check in the main window
    // only finds no answer, as without a network).
    onDemandFeatures(state_.texts);
    // The button rests until the answer arrives; the dialog goes on meanwhile.
    checkUpdateButton_->setEnabled(false);
    // The label shows rich text, so plain texts are escaped to show characters such as < and & as
    // written.
    checkUpdateLink_->setText(state_.texts.text(TextCheckingForUpdate).toHtmlEscaped());
    checkUpdateLink_->show();
    // The answer arrives later through the answered connection made in buildConnectionTab.
    versionQuery_.start(versionService);
}

// Only Newer gives a link, to the service's download page; the other outcomes give escaped plain
// text.
void SoftOptionsDialog::showVersionAnswer(const VersionCheck& check) {
    const TextTable& t = state_.texts;
    switch (check.outcome) {
    case VersionCheck::Outcome::Newer:
        checkUpdateLink_->setText(
            linkText(versionService.downloadPageUrl(), t.text(TextOptionsNewVersionAvailable)));
        break;
    case VersionCheck::Outcome::UpToDate:
        checkUpdateLink_->setText(t.text(TextNoUpdateAvailable).toHtmlEscaped());
        break;
    case VersionCheck::Outcome::Unreachable:
        // "No update" would be a guess: say that no answer came, and why.
        checkUpdateLink_->setText(t.text(TextServerNotReached).arg(check.failure).toHtmlEscaped());
        break;
    }
    checkUpdateLink_->show();
}

// A disabled update box keeps its checked state, and that state is stored too.
void SoftOptionsDialog::okClicked() {
    AppSettings& s = state_.settings;
    s.language = languageInUse_;
    s.enableInternet = internetCheckBox_->isChecked();
    s.enableUpdate = updateCheckCheckBox_->isChecked();
    s.enableJumpFieldTables = enterJumpsCheckBox_->isChecked();
    s.doubleClickAutoSize = autoSizeCheckBox_->isChecked();
    accept();
}
