#pragma once

#include <QDialog>
#include <QStringList>

#include "workspace/version_check.h"

#include <array>
#include <functional>

struct AppState;
class UserDialogs;
class ClickableLabel;
class QCheckBox;
class QLabel;
class QPushButton;
class QTabWidget;

// Software options: the language, the internet and update-check switches, the two table
// conveniences, and a manual update check. On OK the dialog's values become the settings;
// the main window then saves them and sets its timer.
class SoftOptionsDialog : public QDialog {
    Q_OBJECT
public:
    SoftOptionsDialog(AppState& state, UserDialogs& dialogs, QWidget* parent = nullptr);

    // The main window's Change_Language, run after a new language has been loaded.
    std::function<void()> changeLanguage;
    // Where the manual check asks and where its link leads; checkVersion, when set,
    // replaces the query.
    VersionService versionService = VersionService::maker();
    std::function<bool()> checkVersion;

    void Set_Lang();
    // What a showing starts from (run on every show).
    void FormShow();
    const QString& Language_In_Use() const { return languageInUse_; }
    int Show_Page() const { return showPage_; }

    QTabWidget* tabs = nullptr;
    QLabel* L_Sel_Lang = nullptr;
    QLabel* L_Page_Lang = nullptr;
    QPushButton* Btn_Prev = nullptr;
    QPushButton* Btn_Next = nullptr;
    std::array<ClickableLabel*, 6> I_L{}; // flags of slots 1 to 6
    std::array<ClickableLabel*, 6> L_L{}; // names of slots 1 to 6
    QCheckBox* CB_En_Con = nullptr;
    QCheckBox* CB_Update = nullptr;
    QPushButton* Btn_Check_Update = nullptr;
    QLabel* LL_Check_Update = nullptr;
    QCheckBox* CB_Soft_Set_Jump_Table = nullptr;
    QCheckBox* CB_DoubleClick_Auto_Size = nullptr;
    QPushButton* Btn_OK = nullptr;
    QPushButton* Btn_Cancel = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildLanguageTab(QWidget* tab);
    void buildConnectionTab(QWidget* tab);
    void buildSettingsTab(QWidget* tab);
    void Create_Lang_List();
    void Update_Lang_Page(int page);
    void Btn_NextClick(QPushButton* sender);
    void LangClick(int slot);
    void Update_CheckBox();
    void Btn_Check_UpdateClick();
    void Btn_OKClick();
    void showPageLabel();

    AppState& state_;
    UserDialogs& dialogs_;
    QStringList SL_Languages;
    int showPage_ = 1;
    QString languageInUse_;
    QLabel* L_SW_Desc = nullptr;
    QWidget* TS_Language = nullptr;
    QWidget* TS_Con_Options = nullptr;
    QWidget* TS_Soft_Settings = nullptr;
};
