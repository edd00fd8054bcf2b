#include "ui/configurator.h"

#include "common/configuration_lock.h"
#include "gsd/gsd_generator.h"
#include "images/image_compiler.h"
#include "ui/about_box.h"
#include "ui/main_window.h"
#include "ui/new_configuration_dialog.h"
#include "ui/open_configuration_dialog.h"
#include "ui/param_editor.h"
#include "ui/soft_options_dialog.h"
#include "ui/topic_editor.h"
#include "ui/topic_template_dialog.h"
#include "ui/update_dialog.h"
#include "workspace/app_state.h"

Configurator::Configurator(AppState& state, UserDialogs& dialogs)
    : main_(std::make_unique<MainWindow>(state, dialogs)),
      compiler_(std::make_unique<ImageCompiler>()) {
    MainWindow& main = *main_;

    // Step 2: the communication parameters; every opening reloads ParGen.xml.
    auto* parGen = new ParamEditor(state, dialogs, &main);
    main.steps.showParGen = [parGen, &main] { parGen->execFor(main.runModal); };
    main.setLanguageHook(LanguageSlot::ParGen, [parGen] { parGen->Set_Lang(); });

    newProject_ = new NewConfigurationDialog(state, dialogs, &main);
    openConf_ = new OpenConfigurationDialog(state, &main);
    main.setStepOneDialogs(newProject_, openConf_);

    about_ = new AboutBox(&main);
    main.setAboutBox(about_);

    softOptions_ = new SoftOptionsDialog(state, dialogs, &main);
    softOptions_->versionService = main.versionService;
    main.setSoftOptions(softOptions_);

    // Step 3: the MQTT topics, with the template dialog for one cell; every opening
    // reloads ParGen.xml and MQTT_Set_Topic.xml (a file not accepted keeps it closed).
    auto* topicTemplate = new TopicTemplateDialog(state, &main);
    auto* topics = new TopicEditor(state, dialogs, *topicTemplate, &main);
    topics->runModal = [&main](QDialog& dialog) { return main.runModal(dialog); };
    main.steps.showMqttSetTopic = [topics] { topics->showEditor(); };
    main.setLanguageHook(LanguageSlot::MqttSetTopic, [topics] { topics->Set_Lang(); });
    main.setLanguageHook(LanguageSlot::TopicTemplate,
                         [topicTemplate] { topicTemplate->Set_Lang(); });

    // The update dialog: step 5 shows it after the compile run, always in network mode.
    auto* boot = new UpdateDialog(state, dialogs, &main);
    main.steps.showUpdateDialog = [&main, boot] {
        boot->Form_Type = UpdateDialog::NetworkMode;
        main.runModal(*boot);
    };
    main.setLanguageHook(LanguageSlot::UpdateDialog, [boot] { boot->Set_Lang(); });

    // Step 4: the GSD file. Step 5 first compiles the images of the open configuration;
    // an error ends the step before the update dialog opens.
    main.steps.generateGsd = [&state, &dialogs] {
        generateGsd(state.projectDir, dialogs, state.texts);
    };
    main.steps.compileImages = [this, &state] {
        const ConfigurationLock lock(state.projectDir);
        compiler_->CompileImages(state.projectDir);
        compiler_->WriteImageFiles();
    };
}

Configurator::~Configurator() = default;
