#pragma once

#include <memory>

struct AppState;
class UserDialogs;
class ImageCompiler;
class MainWindow;
class AboutBox;
class NewConfigurationDialog;
class OpenConfigurationDialog;
class SoftOptionsDialog;

// The main window and every dialog of the program, created once in the program's order
// (main window first, then communication parameters, new configuration, open configuration,
// about box, software options, MQTT topics, update dialog, topic template) and wired
// together. The dialogs are children of the main window and live as long as it does.
class Configurator {
public:
    Configurator(AppState& state, UserDialogs& dialogs);
    ~Configurator();

    MainWindow& mainWindow() { return *main_; }
    NewConfigurationDialog& newProject() { return *newProject_; }
    OpenConfigurationDialog& openConf() { return *openConf_; }
    AboutBox& about() { return *about_; }
    SoftOptionsDialog& softOptions() { return *softOptions_; }

private:
    std::unique_ptr<MainWindow> main_;
    // The two image buffers of the compile run, kept for the program's life.
    std::unique_ptr<ImageCompiler> compiler_;
    NewConfigurationDialog* newProject_ = nullptr;
    OpenConfigurationDialog* openConf_ = nullptr;
    AboutBox* about_ = nullptr;
    SoftOptionsDialog* softOptions_ = nullptr;
};
