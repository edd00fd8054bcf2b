/*
 * Builds the software options dialog from widgets at fixed positions in three tabs, fills their
 * texts from the state's text table, and reloads the current settings into the controls on every
 * show. The language tab shows the language files six per page, paged through LanguagePages. A
 * click on a language asks first, then loads that language's texts at once. Btn_OKClick is the
 * only place that writes state_.settings; Cancel rejects without touching it. The OK,
 * language-slot and update-check clicks are run through runStep with the dialogs.
 */
#include "ui/soft_options_dialog.h"

#include "ui/error_handler.h"
#include "ui/language_pages.h"
#include "ui/screen_fit.h"
#include "ui/ui_style.h"
#include "workspace/app_state.h"
#include "workspace/version_check.h"

#include <QCheckBox>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>

namespace {

// Ids looked up in the state's text table with text(); each comment gives the English text.
constexpr int TextSoftwareOptions = 300;          // "Software Options"
constexpr int TextSoftwareOptions2 = 301;         // "Software Options"
constexpr int TextLanguage = 302;                 // "Language"
constexpr int TextConnectionOptions = 303;        // "Connection Options"
constexpr int TextSelectedLanguage = 304;         // "Selected Language : "
constexpr int TextPage = 305;                     // "Page "
constexpr int Text306 = 306;                      // " / "
constexpr int TextPrevious = 307;                 // "Previous"
constexpr int TextNext = 308;                     // "Next"
constexpr int TextEnableInternetConnection = 309; // "Enable Internet Connection"
constexpr int TextCheckSoftwareUpdateAt = 310;    // "Check Software Update at Start of Program"
constexpr int TextCheckAvailableUpdate = 311;     // "Check Available Update"
constexpr int TextOK = 312;                       // "OK"
constexpr int TextCancel = 313;                   // "Cancel"
constexpr int TextNewVersionAvailableClick =
    314;                                   // "New Version Available. Click Here for more Details"
constexpr int TextNoUpdateAvailable = 315; // "No Update Available"
constexpr int TextDoYouWantChange = 316;   // "Do you want to change the Language from "
constexpr int Text317 = 317;               // " to "
constexpr int Text318 = 318;               // "?"
constexpr int TextSoftwareSettings = 319;  // "Software Settings"
constexpr int TextJumpIntoNextField =
    320; // "Jump into next field in the tables by pressing the Enter Key"
constexpr int TextEnableAutoSizeTable = 321; // "Enable Auto Size of Table Columns by Double Click"
// With autoDefault off, a focused button does not take over the Enter key, so Enter stays with
// Btn_OK, the one default button.
QPushButton* addButton(QWidget* parent, const char* name, QRect geometry) {
    auto* button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(geometry);
    button->setAutoDefault(false);
    return button;
}

// Only the position is set here; the width follows the text through the adjustSize calls in
// Set_Lang.
QCheckBox* addCheckBox(QWidget* parent, const char* name, QPoint at) {
    auto* box = new QCheckBox(parent);
    box->setObjectName(QLatin1String(name));
    box->move(at);
    return box;
}
} // namespace

// The order matters: every widget must exist before Set_Lang writes its text. keepOnScreen comes
// last because it records the window's size at that moment as the designed size.
SoftOptionsDialog::SoftOptionsDialog(AppState& state, UserDialogs& dialogs, QWidget* parent)
    : QDialog(parent), state_(state), dialogs_(dialogs) {
    setObjectName(QStringLiteral("SoftOptionsDialog"));
    applyBaseFont(this);
    // The designed 509 by 373 pixels; keepOnScreen may shrink the window and scroll its content on
    // a smaller screen.
    setFixedSize(509, 373);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    // The header's description label is kept so that Set_Lang can give it the translated subtitle.
    L_SW_Desc = addHeader(this, 12, 6, 38).description;

    tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("PageControl1"));
    tabs->setGeometry(8, 62, 493, 262);
    TS_Language = new QWidget;
    TS_Language->setObjectName(QStringLiteral("TS_Language"));
    TS_Con_Options = new QWidget;
    TS_Con_Options->setObjectName(QStringLiteral("TS_Con_Options"));
    TS_Soft_Settings = new QWidget;
    TS_Soft_Settings->setObjectName(QStringLiteral("TS_Soft_Settings"));
    // Tabs 0, 1 and 2, in the order that Set_Lang's setTabText calls assume.
    tabs->addTab(TS_Language, QString());
    tabs->addTab(TS_Con_Options, QString());
    tabs->addTab(TS_Soft_Settings, QString());
    buildLanguageTab(TS_Language);
    buildConnectionTab(TS_Con_Options);
    buildSettingsTab(TS_Soft_Settings);

    // As the default button, Btn_OK takes Enter anywhere in the dialog, since every other button
    // has autoDefault off.
    Btn_OK = addButton(this, "Btn_OK", QRect(321, 335, 85, 28));
    Btn_OK->setDefault(true);
    Btn_Cancel = addButton(this, "Btn_Cancel", QRect(414, 335, 85, 28));
    connect(Btn_OK, &QPushButton::clicked, this,
            [this] { runStep(dialogs_, [this] { Btn_OKClick(); }); });
    // Cancel rejects directly: the settings are left as they were.
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    // The first texts are set before the first show; FormShow then fills in the values on each
    // show.
    Set_Lang();
    keepOnScreen(this);
}

// Lays out six slots, each a flag and a name. For example k = 4 is in the right column at x 252,
// with top 36 + 1 * 56 = 92; its name label sits at 310, 107.
void SoftOptionsDialog::buildLanguageTab(QWidget* tab) {
    L_Sel_Lang = new QLabel(tab);
    L_Sel_Lang->setObjectName(QStringLiteral("L_Sel_Lang"));
    L_Sel_Lang->setGeometry(12, 10, 460, 18);
    // Slots 1 to 3 form the left column, 4 to 6 the right one, top to bottom.
    for (int k = 0; k < 6; ++k) {
        const int left = k < 3 ? 24 : 252;
        const int top = 36 + (k % 3) * 56;
        auto* flag = new ClickableLabel(tab);
        flag->setObjectName(QStringLiteral("I_L%1").arg(k + 1));
        flag->setGeometry(left, top, 48, 48);
        flag->setScaledContents(true);
        flag->setCursor(Qt::PointingHandCursor);
        auto* name = new ClickableLabel(tab);
        name->setObjectName(QStringLiteral("L_L%1").arg(k + 1));
        name->setGeometry(left + 58, top + 15, 160, 18);
        name->setCursor(Qt::PointingHandCursor);
        I_L[k] = flag;
        L_L[k] = name;
        // Both labels of a slot report the same 1-based slot number, so a click on the flag or on
        // the name picks the same entry.
        for (ClickableLabel* control : {flag, name})
            connect(control, &ClickableLabel::clicked, this,
                    [this, k] { runStep(dialogs_, [this, k] { LangClick(k + 1); }); });
    }
    // Prev and Next share one handler, which tells them apart by the captured button pointer;
    // these clicks are not run through runStep.
    Btn_Prev = addButton(tab, "Btn_Prev", QRect(12, 204, 90, 26));
    Btn_Next = addButton(tab, "Btn_Next", QRect(383, 204, 90, 26));
    L_Page_Lang = new QLabel(tab);
    L_Page_Lang->setObjectName(QStringLiteral("L_Page_Lang"));
    L_Page_Lang->setGeometry(110, 208, 265, 18);
    L_Page_Lang->setAlignment(Qt::AlignCenter);
    for (QPushButton* button : {Btn_Prev, Btn_Next})
        connect(button, &QPushButton::clicked, this, [this, button] { Btn_NextClick(button); });
}

void SoftOptionsDialog::buildConnectionTab(QWidget* tab) {
    CB_En_Con = addCheckBox(tab, "CB_En_Con", QPoint(16, 16));
    CB_Update = addCheckBox(tab, "CB_Update", QPoint(40, 44)); // indented under the first
    Btn_Check_Update = addButton(tab, "Btn_Check_Update", QRect(16, 84, 220, 28));
    LL_Check_Update = new QLabel(tab);
    LL_Check_Update->setObjectName(QStringLiteral("LL_Check_Update"));
    LL_Check_Update->setGeometry(16, 124, 460, 18);
    LL_Check_Update->setTextFormat(Qt::RichText);
    // linkActivated fires only for the link in the rich-text message; the plain "no update" text
    // has no link.
    connect(LL_Check_Update, &QLabel::linkActivated, this,
            [](const QString& url) { openInBrowser(QUrl(url)); });
    // Connected to clicked, not toggled, so the setChecked calls in FormShow do not fire it;
    // FormShow calls Update_CheckBox itself.
    for (QCheckBox* box : {CB_En_Con, CB_Update})
        connect(box, &QCheckBox::clicked, this, [this] { Update_CheckBox(); });
    connect(Btn_Check_Update, &QPushButton::clicked, this,
            [this] { runStep(dialogs_, [this] { Btn_Check_UpdateClick(); }); });
}

void SoftOptionsDialog::buildSettingsTab(QWidget* tab) {
    CB_Soft_Set_Jump_Table = addCheckBox(tab, "CB_Soft_Set_Jump_Table", QPoint(16, 16));
    CB_DoubleClick_Auto_Size = addCheckBox(tab, "CB_DoubleClick_Auto_Size", QPoint(16, 44));
    for (QCheckBox* box : {CB_Soft_Set_Jump_Table, CB_DoubleClick_Auto_Size})
        connect(box, &QCheckBox::clicked, this, [this] { Update_CheckBox(); });
}

// Rewrites every fixed text from the texts currently loaded. It runs from the constructor, and
// again after a language change when no changeLanguage hook is set.
void SoftOptionsDialog::Set_Lang() {
    const TextTable& t = state_.texts;
    setWindowTitle(t.text(TextSoftwareOptions));
    setFittedText(L_SW_Desc, t.text(TextSoftwareOptions2));
    tabs->setTabText(0, t.text(TextLanguage));
    tabs->setTabText(1, t.text(TextConnectionOptions));
    tabs->setTabText(2, t.text(TextSoftwareSettings));
    Btn_Prev->setText(t.text(TextPrevious));
    Btn_Next->setText(t.text(TextNext));
    CB_En_Con->setText(t.text(TextEnableInternetConnection));
    CB_Update->setText(t.text(TextCheckSoftwareUpdateAt));
    Btn_Check_Update->setText(t.text(TextCheckAvailableUpdate));
    Btn_OK->setText(t.text(TextOK));
    Btn_Cancel->setText(t.text(TextCancel));
    CB_Soft_Set_Jump_Table->setText(t.text(TextJumpIntoNextField));
    CB_DoubleClick_Auto_Size->setText(t.text(TextEnableAutoSizeTable));
    // The check boxes have only a position, so each one is resized to fit its new text.
    for (QCheckBox* box : {CB_En_Con, CB_Update, CB_Soft_Set_Jump_Table, CB_DoubleClick_Auto_Size})
        box->adjustSize();
    L_Sel_Lang->setText(t.text(TextSelectedLanguage));
    // A placeholder of page 1 of 1; showPageLabel writes the real numbers.
    L_Page_Lang->setText(t.text(TextPage) + QLatin1Char('1') + t.text(Text306) + QLatin1Char('1'));
}

void SoftOptionsDialog::showEvent(QShowEvent* event) {
    // FormShow runs before the base handler, so the controls hold their values before the dialog
    // becomes visible.
    FormShow();
    QDialog::showEvent(event);
}

// Every show starts again from the saved settings: a language picked or boxes changed in an
// earlier cancelled showing are discarded, and the language tab is selected with the check result
// hidden.
void SoftOptionsDialog::FormShow() {
    const AppSettings& s = state_.settings;
    languageInUse_ = s.language;
    Create_Lang_List();
    LL_Check_Update->hide();
    tabs->setCurrentWidget(TS_Language);
    CB_En_Con->setChecked(s.enableInternet);
    CB_Update->setChecked(s.enableUpdate);
    CB_Soft_Set_Jump_Table->setChecked(s.enableJumpFieldTables);
    CB_DoubleClick_Auto_Size->setChecked(s.doubleClickAutoSize);
    // Sets the enabled states by hand, since setChecked does not emit clicked.
    Update_CheckBox();
}

// Rebuilds the list from the language folder and from all of the workspace's language folders
// after the first one, then goes back to page 1.
void SoftOptionsDialog::Create_Lang_List() {
    SL_Languages =
        languageFiles(state_.workspace.languageDir, state_.workspace.languageDirs().mid(1));
    showPage_ = 1;
    Update_Lang_Page(1);
}

// Writes the selected language and "Page n / m" in the loaded language, for example "Page 2 / 3"
// on the second of three pages.
void SoftOptionsDialog::showPageLabel() {
    const TextTable& t = state_.texts;
    L_Sel_Lang->setText(t.text(TextSelectedLanguage) + languageInUse_);
    L_Page_Lang->setText(t.text(TextPage) + QString::number(showPage_) + t.text(Text306) +
                         QString::number(LanguagePages::pageCount(SL_Languages.size())));
}

// Prev is hidden on page 1 and Next on the last page, so a single page hides both.
void SoftOptionsDialog::Update_Lang_Page(int page) {
    showPageLabel();
    const int count = SL_Languages.size();
    const int pages = LanguagePages::pageCount(count);
    Btn_Prev->setVisible(page != 1);
    Btn_Next->setVisible(page != pages);

    // shownOn gives how many entries fill this page; the slots after it are hidden, except slot 1.
    const int shown = LanguagePages::shownOn(page, count);
    for (int k = 1; k <= 6; ++k) {
        // Slot 1 stays even when the page is empty.
        const bool visible = k == 1 || k <= shown;
        I_L[k - 1]->setVisible(visible);
        L_L[k - 1]->setVisible(visible);
    }
    // Slots past the shown count keep their old text and picture, but they are hidden, and
    // LangClick ignores slot 1 on an empty page.
    for (int k = 1; k <= shown; ++k) {
        // entryIndex turns the page and the 1-based slot into an index in SL_Languages.
        const QString name = languageName(SL_Languages.at(LanguagePages::entryIndex(page, k)));
        L_L[k - 1]->setText(name);
        const QString picture = flagPicture(state_.workspace.languageDirs(), name);
        const QPixmap flag = picture.isEmpty() ? QPixmap() : QPixmap(picture);
        I_L[k - 1]->setPixmap(flag);
        // A language whose picture is missing or does not load keeps its name but shows no flag.
        I_L[k - 1]->setVisible(!flag.isNull());
    }
}

// Moves at most one page and stays within the range. For example, with 3 pages and showPage_ at 3,
// Next tests 3 >= 4 and stays put; the page is redrawn either way.
void SoftOptionsDialog::Btn_NextClick(QPushButton* sender) {
    const int pages = LanguagePages::pageCount(SL_Languages.size());
    if (sender == Btn_Next && pages >= showPage_ + 1) ++showPage_;
    if (sender == Btn_Prev && showPage_ >= 2) --showPage_;
    Update_Lang_Page(showPage_);
}

void SoftOptionsDialog::LangClick(int slot) {
    const int entry = LanguagePages::entryIndex(showPage_, slot);
    if (entry < 0 || entry >= SL_Languages.size()) return; // an empty slot chooses nothing
    const QString name = languageName(SL_Languages.at(entry));
    const TextTable& t = state_.texts;
    // Builds the question from the texts loaded now, for example "Do you want to change the
    // Language from " + the language in use + " to " + the new name + "?".
    if (!dialogs_.askYesNo(t.text(TextDoYouWantChange) + languageInUse_ + t.text(Text317) + name +
                           t.text(Text318)))
        return;
    languageInUse_ = name;
    // The texts change now; Language itself only on OK.
    const QString former = state_.settings.language;
    // loadLanguage runs with the new name in settings.language, and the former value is put back
    // right after, so the saved setting changes only in Btn_OKClick.
    state_.settings.language = name;
    state_.loadLanguage();
    state_.settings.language = former;
    // When the main window sets changeLanguage, that hook runs in place of Set_Lang.
    if (changeLanguage)
        changeLanguage();
    else
        Set_Lang();
    // Set_Lang starts the page label afresh; show the page the user is on.
    showPageLabel();
}

// The update-at-start box can be used only while the internet connection is enabled, and the
// manual check only when both are ticked. A disabled box keeps its tick, and OK stores it as it
// is.
void SoftOptionsDialog::Update_CheckBox() {
    CB_Update->setEnabled(CB_En_Con->isChecked());
    Btn_Check_Update->setEnabled(CB_Update->isEnabled() && CB_Update->isChecked());
}

void SoftOptionsDialog::Btn_Check_UpdateClick() {
    // The checkVersion hook, when set, replaces the query to versionService.
    const bool newer = checkVersion ? checkVersion() : Check_Version(versionService);
    const TextTable& t = state_.texts;
    if (newer)
        LL_Check_Update->setText(
            linkText(versionService.downloadPageUrl(), t.text(TextNewVersionAvailableClick)));
    else
        LL_Check_Update->setText(t.text(TextNoUpdateAvailable).toHtmlEscaped());
    LL_Check_Update->show();
}

// Copies the language in use and the four boxes into the settings and accepts; nothing is saved to
// disk here.
void SoftOptionsDialog::Btn_OKClick() {
    AppSettings& s = state_.settings;
    s.language = languageInUse_;
    s.enableInternet = CB_En_Con->isChecked();
    s.enableUpdate = CB_Update->isChecked();
    s.enableJumpFieldTables = CB_Soft_Set_Jump_Table->isChecked();
    s.doubleClickAutoSize = CB_DoubleClick_Auto_Size->isChecked();
    accept();
}
