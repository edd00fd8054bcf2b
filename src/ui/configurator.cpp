#include "ui/configurator.h"

#include "shell/app_state.h"
#include "ui/about_box.h"
#include "ui/main_window.h"
#include "ui/new_project_dialog.h"
#include "ui/open_conf_dialog.h"
#include "ui/soft_options_dialog.h"

Configurator::Configurator(AppState& state, UserDialogs& dialogs)
    : main_(std::make_unique<MainWindow>(state, dialogs)) {
    MainWindow& main = *main_;

    // Communication parameters (step 2): not plugged in yet. It needs
    // main.steps.showParGen and main.setLanguageHook(LanguageSlot::ParGen, ...).

    newProject_ = new TFNew_Project(state, dialogs, &main);
    openConf_ = new TFOpenConf(state, &main);
    main.setStepOneDialogs(newProject_, openConf_);

    about_ = new TFAbout(&main);
    main.setAboutBox(about_);

    softOptions_ = new TFSoftOptions(state, dialogs, &main);
    softOptions_->versionService = main.versionService;
    main.setSoftOptions(softOptions_);

    // MQTT topics (step 3), the update dialog (step 5, after the compile run) and the topic
    // template: not plugged in yet. They need main.steps.showMqttSetTopic /
    // showUpdateDialog and the language hooks MqttSetTopic, UpdateDialog, TopicTemplate.

    // PROFIBUS GSD (step 4) and the compile run (step 5): not plugged in yet. They need
    // main.steps.generateGsd and main.steps.compileImages.
}

Configurator::~Configurator() = default;
