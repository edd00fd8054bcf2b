#pragma once

#include <QDialog>
#include <QStringList>

#include "software_update/version_query.h"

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

    // The main window's changeLanguage, run after a new language has been loaded.
    std::function<void()> changeLanguage;
    // Where the manual check asks and where its link leads; checkVersion, when set,
    // replaces the query.
    VersionService versionService = VersionService::maker();
    std::function<bool()> checkVersion;

    void applyTexts();
    // What a showing starts from (run on every show).
    void prepareShowing();
    const QString& languageInUse() const { return languageInUse_; }
    int shownLanguagePage() const { return showPage_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QTabWidget* tabs_ = nullptr;
    QLabel* chooseLanguageLabel_ = nullptr;
    QLabel* languagePageLabel_ = nullptr;
    QPushButton* previousPageButton_ = nullptr;
    QPushButton* nextPageButton_ = nullptr;
    std::array<ClickableLabel*, 6> languageFlags_{}; // flags of slots 1 to 6
    std::array<ClickableLabel*, 6> languageNames_{}; // names of slots 1 to 6
    QCheckBox* internetCheckBox_ = nullptr;
    QCheckBox* updateCheckCheckBox_ = nullptr;
    QPushButton* checkUpdateButton_ = nullptr;
    QLabel* checkUpdateLink_ = nullptr;
    QCheckBox* enterJumpsCheckBox_ = nullptr;
    QCheckBox* autoSizeCheckBox_ = nullptr;
    QPushButton* okButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
    void buildLanguageTab(QWidget* tab);
    void buildConnectionTab(QWidget* tab);
    void buildSettingsTab(QWidget* tab);
    void fillLanguageList();
    void showLanguagePage(int page);
    void pageButtonClicked(QPushButton* sender);
    void languageClicked(int slot);
    void applyUpdateCheckBoxes();
    void checkUpdateClicked();
    void showVersionAnswer(const VersionCheck& check);
    void okClicked();
    void showPageLabel();

    AppState& state_;
    VersionQuery versionQuery_;
    UserDialogs& dialogs_;
    QStringList languageFiles_;
    int showPage_ = 1;
    QString languageInUse_;
    QLabel* descriptionLabel_ = nullptr;
    QWidget* languageTab_ = nullptr;
    QWidget* connectionTab_ = nullptr;
    QWidget* settingsTab_ = nullptr;
};
