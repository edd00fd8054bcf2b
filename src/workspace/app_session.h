#pragma once

#include "texts/text_table.h"
#include "workspace/data_folder.h"
#include "workspace/workspace.h"

#include <QString>

// What the program works with while it runs, never saved: the texts in the chosen language,
// the folders, and the open configuration. A window or step that needs no settings and no
// window state takes only this (the parameter editor, its broker test button, the series
// dialog, the data folder notice); those that need the settings take AppState.
struct AppSession {
    TextTable texts;
    Workspace workspace;
    // Why the data folder cannot be written, found at the start (empty when it can).
    FolderProblem dataFolderProblem;

    // Empty means no configuration is open: the one test used everywhere.
    QString configurationDir;
    ConfigurationFiles configurationFiles;

    bool hasOpenConfiguration() const { return !configurationDir.isEmpty(); }
    // Recomputes configurationFiles from configurationDir.
    void updateConfigurationFiles() {
        configurationFiles = ConfigurationFiles::of(configurationDir);
    }
};
