#pragma once

#include <memory>

struct AppState;
class UserDialogs;
class ImageCompiler;
class MainWindow;
class TFAbout;
class TFNew_Project;
class TFOpenConf;
class TFSoftOptions;

// The main window and every dialog of the program, created once in the program's order
// (main window first, then communication parameters, new configuration, open configuration,
// about box, software options, MQTT topics, update dialog, topic template) and wired
// together. The dialogs are children of the main window and live as long as it does.
class Configurator {
public:
    Configurator(AppState& state, UserDialogs& dialogs);
    ~Configurator();

    MainWindow& mainWindow() { return *main_; }
    TFNew_Project& newProject() { return *newProject_; }
    TFOpenConf& openConf() { return *openConf_; }
    TFAbout& about() { return *about_; }
    TFSoftOptions& softOptions() { return *softOptions_; }

private:
    std::unique_ptr<MainWindow> main_;
    // The two image buffers of the compile run, kept for the program's life.
    std::unique_ptr<ImageCompiler> compiler_;
    TFNew_Project* newProject_ = nullptr;
    TFOpenConf* openConf_ = nullptr;
    TFAbout* about_ = nullptr;
    TFSoftOptions* softOptions_ = nullptr;
};
