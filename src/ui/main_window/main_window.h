#pragma once

#include "configuration/configuration_checks.h"
#include "software_update/version_query.h"

#include <QTimer>
#include <QWidget>

#include <array>
#include <functional>

struct AppState;
class UserDialogs;
class PictureButton;
class AboutBox;
class NewConfigurationDialog;
class OpenConfigurationDialog;
class SoftOptionsDialog;
class QAbstractButton;
class QDialog;
class QFrame;
class QLabel;

// The dialogs whose texts changeLanguage re-applies after the main window's own, in this
// order. Each has a applyTexts hook; an empty hook is a dialog not plugged in. A dialog not made
// yet needs none: it takes the texts in force when it is made.
enum class LanguageSlot {
    NewConfiguration,
    OpenConf,
    SoftOptions,
    UpdateDialog,
    ParGen,
    MqttSetTopic,
    TopicTemplate,
    Monitor,
};
inline constexpr int LanguageSlotCount = 8;

// What the configuration steps run; an empty hook does nothing (no dialog is plugged in).
struct StepHooks {
    std::function<void()> showParGen;       // step 2: communication parameters, modal
    std::function<void()> showMqttSetTopic; // step 3: MQTT topics, modal
    std::function<void()> generateGsd;      // step 4: the GSD file generator
    std::function<void()> showUpdateDialog; // step 5: update dialog in network mode, modal
    // Step 5, before the update dialog: the parameter and topic checks, then the compile run
    // on the same read of the files; a failed check (given back) or a failed run ends the step.
    std::function<std::optional<ConfigurationFailure>()> checkAndCompile;
};

// The program's home: the open configuration, the five numbered steps, information,
// options and exit. Every step runs inside the program's general error handler.
class MainWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr int FirstCheckMs = 60000;
    static constexpr int CheckEveryMs = 7200000;

    MainWindow(AppState& state, UserDialogs& dialogs, QWidget* parent = nullptr);

    // The main window's own dialogs, each made the first time it is needed and kept; one made
    // after a change of language starts in the new language.
    NewConfigurationDialog& newConfigurationDialog();
    OpenConfigurationDialog& openConfDialog();
    AboutBox& aboutBox();
    SoftOptionsDialog& softOptionsDialog();

    // The main window's own slots come with hooks that re-apply the texts of those of its
    // dialogs that exist.
    void setLanguageHook(LanguageSlot slot, std::function<void()> setLang);
    StepHooks steps;
    // The live monitor of the open configuration (beside step 5); empty does nothing.
    std::function<void()> showMonitor;
    // The hand-over report of the open configuration (the update dialog's).
    std::function<void()> saveHandoverReport;
    // The timer's query; empty means the maker's version service.
    VersionService versionService = VersionService::maker();
    std::function<bool()> checkVersion;
    // Runs a dialog modally and gives its result.
    std::function<int(QDialog&)> runModal;

    void applyTexts();
    void changeLanguage();
    void stepButtonClicked(QAbstractButton* sender);
    // The update-check timer runs exactly when both internet flags are on; switching it on
    // while it runs does not restart it.
    void applyUpdateTimer();
    void updateTimerFired();
    // The answer of the version service: the link when a newer version is out; the next check.
    void showVersionAnswer(bool newer);
    QTimer& updateTimer() { return timer_; }

    // A configuration archive handed to the program (opened from the file manager): imported
    // as Open Configuration's Import does, from its name question on, then opened.
    void openArchive(const QString& file);

    // "Not compiled: correct it in step N", then the check's message.
    void showConfigurationFailure(const ConfigurationFailure& failure);

protected:
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    PictureButton* newButton_ = nullptr;
    PictureButton* openButton_ = nullptr;
    PictureButton* parametersButton_ = nullptr;
    PictureButton* topicsButton_ = nullptr;
    PictureButton* gsdButton_ = nullptr;
    PictureButton* deviceUpdateButton_ = nullptr;
    PictureButton* monitorButton_ = nullptr;
    PictureButton* reportButton_ = nullptr;
    PictureButton* aboutButton_ = nullptr;
    PictureButton* optionsButton_ = nullptr;
    PictureButton* closeButton_ = nullptr;
    QLabel* configurationNameLabel_ = nullptr;
    QLabel* configurationNameLabel2_ = nullptr;
    QLabel* newVersionLink_ = nullptr;
    void buildControls();
    // The designed arrangement, or a narrower one where the screen has no room for it.
    void arrangeForScreen();
    void showConfigurationLabels();
    void createConfiguration();
    void openConfiguration();
    void showOptions();
    void updateDevice();

    AppState& state_;
    UserDialogs& dialogs_;
    QTimer timer_;
    VersionQuery versionQuery_;
    NewConfigurationDialog* newConfiguration_ = nullptr;
    OpenConfigurationDialog* openConf_ = nullptr;
    AboutBox* about_ = nullptr;
    SoftOptionsDialog* options_ = nullptr;
    std::array<std::function<void()>, LanguageSlotCount> setLangHooks_;

    QLabel* startLabel_ = nullptr;
    std::array<QLabel*, 5> stepLabels_{};
    QFrame* configurationFrame_ = nullptr;
};
