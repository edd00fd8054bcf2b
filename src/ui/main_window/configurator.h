#pragma once

#include <QPointer>
#include <QWidget>

#include <memory>

struct AppState;
class UserDialogs;
class ImageCompiler;
class MainWindow;
class AboutBox;
class NewConfigurationDialog;
class OpenConfigurationDialog;
class SoftOptionsDialog;
class ParamEditor;
class TopicEditor;
class TopicTemplateDialog;
class UpdateDialog;

// The main window and every dialog of the program, wired together. The main window is made
// at once; each dialog the first time it is needed (its step, its button, or asked for here)
// and kept from then on, as a child of the main window that lives as long as it does. A
// dialog made after a change of language starts in the new language.
class Configurator {
public:
    Configurator(AppState& state, UserDialogs& dialogs);
    ~Configurator();

    MainWindow& mainWindow() { return *main_; }
    NewConfigurationDialog& newConfiguration();
    OpenConfigurationDialog& openConf();
    AboutBox& about();
    SoftOptionsDialog& softOptions();
    ParamEditor& paramEditor();
    // Made with the topic template dialog it uses.
    TopicEditor& topicEditor();
    TopicTemplateDialog& topicTemplate();
    UpdateDialog& updateDialog();
    // The live monitor of the open configuration, while one is open (it is not modal and
    // deletes itself when closed); nullptr otherwise.
    QWidget* monitor() const;

    // Makes every dialog not made yet, in the program's order (communication parameters, new
    // configuration, open configuration, about box, software options, topic template, MQTT
    // topics, update dialog): for a look over all windows.
    void makeEveryDialog();

private:
    AppState& state_;
    UserDialogs& dialogs_;
    std::unique_ptr<MainWindow> main_;
    // The two image buffers of the compile run, kept for the program's life.
    std::unique_ptr<ImageCompiler> compiler_;
    ParamEditor* paramEditor_ = nullptr;
    TopicTemplateDialog* topicTemplate_ = nullptr;
    TopicEditor* topicEditor_ = nullptr;
    UpdateDialog* updateDialog_ = nullptr;
    QPointer<QWidget> monitor_;
};
