/*
 * Holds the program's shared state in one object reached through App(). startUp must run first,
 * because it places the workspace from which the settings, language and project paths are taken.
 */
#include "shell/app_state.h"

#include <QDir>

void AppState::startUp(const QString& programDir) {
    texts = TextTable();
    workspace = Workspace::at(programDir);
    workspace.createDirectories();
    readBack = true;
    updateOption = 0;
    settings = ReadSettingsFile(workspace.settingsFile());
    loadLanguage();
    const QString remembered = QDir(workspace.projectsDir).filePath(settings.activeProject);
    // The remembered project is opened only while its folder still exists; otherwise no project is
    // open.
    projectDir = (!settings.activeProject.isEmpty() && QDir(remembered).exists()) ? remembered
                                                                                  : QString();
    Set_Files();
    rowClipboard.clear();
}

void AppState::openProject(const QString& name) {
    settings.activeProject = name;
    // An empty name closes the project; in both cases Set_Files then refreshes the file paths.
    projectDir = name.isEmpty() ? QString() : QDir(workspace.projectsDir).filePath(name);
    Set_Files();
}

void AppState::Set_Files() { projectFiles = ProjectFiles::of(projectDir); }

void AppState::saveSettings() const { Save_Setting(workspace.settingsFile(), settings); }

void AppState::loadLanguage() { LoadLanguage(texts, workspace.languageDir, settings.language); }

AppState& App() {
    // Created on the first call and shared by every caller after that.
    static AppState state;
    return state;
}
