#pragma once

#include "workspace/app_session.h"
#include "workspace/app_settings.h"
#include "workspace/window_state.h"

#include <QStringList>

// The process-wide state, in three parts: the session (text table, workspace, the open
// configuration: AppSession), the settings (saved in Mendrel.xml) and the window state (never
// saved). The GUI owns one for the program's life (appState()); tests and the command-line
// tool make their own.
struct AppState : AppSession {
    AppSettings settings;
    // What the windows keep while the program runs.
    WindowState window;

    // Whether the version-check timer should run (both internet flags on).
    bool updateCheckWanted() const { return settings.enableInternet && settings.enableUpdate; }

    // The start-up steps that need no window: workspace and its directories (and whether
    // the data folder can be written), settings, language, the remembered configuration,
    // configuration files, an empty row clipboard.
    void startUp(const Workspace& where);
    // Portable in programDir.
    void startUp(const QString& programDir) { startUp(Workspace::at(programDir)); }

    // configurationDir for a configuration name ("" for none); then updateConfigurationFiles.
    void openConfiguration(const QString& name);
    // Writes the settings to Mendrel.xml; throws AppError when that fails.
    void saveSettings() const;
    // Refills texts from the defaults and the language file of settings.language, and
    // installs Qt's own translation for that language.
    void loadLanguage();
};

// The GUI's one instance.
AppState& appState();
