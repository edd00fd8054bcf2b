#include "ui/main_window/configurator.h"

#include "common/text_index.h"
#include "configuration/broker_readiness.h"
#include "configuration/configuration_checks.h"
#include "images/image_compiler.h"
#include "operations/compile_operation.h"
#include "ui/configurations/new_configuration_dialog.h"
#include "ui/configurations/open_configuration_dialog.h"
#include "ui/error_handler.h"
#include "ui/main_window/about_box.h"
#include "ui/main_window/gsd_step.h"
#include "ui/main_window/main_window.h"
#include "ui/main_window/soft_options_dialog.h"
#include "ui/on_demand/on_demand_features.h"
#include "ui/param_editor/param_editor.h"
#include "ui/topic_editor/topic_editor.h"
#include "ui/topic_editor/topic_template_dialog.h"
#include "ui/update/commissioning_summary.h"
#include "ui/update/update_dialog.h"
#include "ui/user_dialogs.h"
#include "workspace/app_state.h"

#include <QDir>
#include <QSplitter>

namespace {

// A window's splitters take the sizes kept for them, and keep the sizes the user gives them.
void keepPaneSizes(QWidget& window, QHash<QString, QByteArray>& kept) {
    for (QSplitter* splitter : window.findChildren<QSplitter*>()) {
        const QString name = splitter->objectName();
        if (name.isEmpty()) continue;
        if (kept.contains(name)) splitter->restoreState(kept.value(name));
        QObject::connect(splitter, &QSplitter::splitterMoved, splitter,
                         [splitter, name, &kept] { kept.insert(name, splitter->saveState()); });
    }
}

} // namespace

Configurator::Configurator(AppState& state, UserDialogs& dialogs)
    : state_(state), dialogs_(dialogs), main_(std::make_unique<MainWindow>(state, dialogs)),
      compiler_(std::make_unique<ImageCompiler>()) {
    MainWindow& main = *main_;
    // Errors are worded in the language the user chose, at the moment they are shown.
    setErrorTexts(&state.texts);

    // Step 2: the communication parameters; every opening reloads ParGen.xml.
    // Saved with OK: what the converter still needs to reach its broker is said then, as a
    // warning that stops nothing.
    main.steps.showParGen = [this] {
        if (paramEditor().execFor(main_->runModal) != QDialog::Accepted) return;
        const QString warning = brokerWarning(paramEditor().values(), state_.texts, false);
        if (!warning.isEmpty()) dialogs_.showWarning(warning);
    };
    main.setLanguageHook(LanguageSlot::ParGen, [this] {
        if (paramEditor_) paramEditor_->applyTexts();
    });

    // Step 3: the MQTT topics, with the template dialog for one cell; every opening
    // reloads ParGen.xml and MQTT_Set_Topic.xml (a file not accepted keeps it closed).
    main.steps.showMqttSetTopic = [this] { topicEditor().showEditor(); };
    main.setLanguageHook(LanguageSlot::MqttSetTopic, [this] {
        if (topicEditor_) topicEditor_->applyTexts();
    });
    main.setLanguageHook(LanguageSlot::TopicTemplate, [this] {
        if (topicTemplate_) topicTemplate_->applyTexts();
    });

    // The update dialog: step 5 shows it after the compile run.
    main.steps.showUpdateDialog = [this] {
        UpdateDialog& boot = updateDialog();
        // Every press of Execute checks and compiles again (the update operation does): the
        // configuration may have been changed (by the command-line tool, say) meanwhile.
        boot.showCheckFailure = [this](const ConfigurationFailure& failure) {
            main_->showConfigurationFailure(failure);
        };
        main_->runModal(boot);
    };
    // The hand-over report from the main window: the same as the update dialog's button.
    main.saveHandoverReport = [this] { updateDialog().saveHandoverReport(); };
    main.setLanguageHook(LanguageSlot::UpdateDialog, [this] {
        if (updateDialog_) updateDialog_->applyTexts();
    });
    // The monitor is known as a widget only (its module is loaded on demand).
    main.setLanguageHook(LanguageSlot::Monitor, [this] {
        if (monitor_) QMetaObject::invokeMethod(monitor_.data(), "applyTexts");
    });

    // Step 4: the GSD file. Step 5 first compiles the images of the open configuration;
    // an error ends the step before the update dialog opens.
    main.steps.generateGsd = [&state, &dialogs] {
        const GsdStepOutcome outcome = runGsdStep(state.configurationDir, dialogs, state.texts);
        // The user sees where the file went, also when the picker changed its name.
        if (outcome.kind == GsdStepOutcome::Written)
            dialogs.showInformation(state.texts.text(TextGsdWritten) +
                                    QDir::toNativeSeparators(outcome.path));
    };
    // The live monitor: one window at a time, reading the configuration's files anew for
    // each configuration; asked again for the same one, it comes to the front.
    main.showMonitor = [this, &state, &dialogs] {
        if (monitor_ &&
            monitor_->property("configurationDir").toString() == state.configurationDir) {
            monitor_->raise();
            monitor_->activateWindow();
            return;
        }
        QWidget* window =
            onDemandFeatures(state.texts)
                .newMonitorWindow(state.configurationDir, state.texts, dialogs, main_.get());
        keepPaneSizes(*window, state.window.monitorPanes);
        if (monitor_) monitor_->close();
        monitor_ = window;
        monitor_->setProperty("configurationDir", state.configurationDir);
        monitor_->setAttribute(Qt::WA_DeleteOnClose);
        monitor_->show();
    };
    main.steps.checkAndCompile = [this, &state]() -> std::optional<ConfigurationFailure> {
        return checkAndCompile(state.configurationDir, CompileMode::Write, state.texts, *compiler_)
            .failure;
    };
}

Configurator::~Configurator() {
    setErrorTexts(nullptr); // the table goes with the program's state
}

QWidget* Configurator::monitor() const {
    return monitor_.data();
}

NewConfigurationDialog& Configurator::newConfiguration() {
    return main_->newConfigurationDialog();
}

OpenConfigurationDialog& Configurator::openConf() {
    return main_->openConfDialog();
}

AboutBox& Configurator::about() {
    return main_->aboutBox();
}

SoftOptionsDialog& Configurator::softOptions() {
    return main_->softOptionsDialog();
}

ParamEditor& Configurator::paramEditor() {
    if (!paramEditor_) paramEditor_ = new ParamEditor(state_, dialogs_, main_.get());
    return *paramEditor_;
}

TopicTemplateDialog& Configurator::topicTemplate() {
    if (!topicTemplate_) topicTemplate_ = new TopicTemplateDialog(state_, main_.get());
    return *topicTemplate_;
}

TopicEditor& Configurator::topicEditor() {
    if (!topicEditor_) {
        topicEditor_ = new TopicEditor(state_, dialogs_, topicTemplate(), main_.get());
        topicEditor_->runModal = [this](QDialog& dialog) { return main_->runModal(dialog); };
    }
    return *topicEditor_;
}

UpdateDialog& Configurator::updateDialog() {
    if (!updateDialog_) {
        updateDialog_ = new UpdateDialog(state_, dialogs_, main_.get());
        updateDialog_->runReportDialog = [this](QDialog& dialog) {
            return main_->runModal(dialog);
        };
        // The report carries the monitor's record when it watched this configuration.
        updateDialog_->commissioning = [this]() -> std::optional<CommissioningSummary> {
            if (!monitor_ ||
                monitor_->property("configurationDir").toString() != state_.configurationDir)
                return std::nullopt;
            return commissioningSummary(
                onDemandFeatures(state_.texts).commissioningRecord(*monitor()));
        };
    }
    return *updateDialog_;
}

void Configurator::makeEveryDialog() {
    paramEditor();
    newConfiguration();
    openConf();
    about();
    softOptions();
    topicEditor();
    updateDialog();
}
