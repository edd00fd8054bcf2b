#include "workspace/app_state.h"

#include "texts/qt_translations.h"
#include "workspace/configurations.h"

#include <QDir>

void AppState::startUp(const Workspace& where) {
    texts = TextTable();
    workspace = where;
    dataFolderProblem = prepareDataFolder(workspace);
    window = WindowState();
    settings = readSettingsFile(workspace.settingsFile());
    loadLanguage();
    // A remembered name is reopened only while its folder exists; a hand-edited name that
    // would reach outside PROJECTS is treated like a vanished one and opens nothing.
    const QString& name = settings.activeConfiguration;
    const QString remembered = QDir(workspace.configurationsDir).filePath(name);
    configurationDir =
        (!name.isEmpty() && !leavesConfigurationsDir(name) && QDir(remembered).exists())
            ? remembered
            : QString();
    updateConfigurationFiles();
}

void AppState::openConfiguration(const QString& name) {
    settings.activeConfiguration = name;
    configurationDir =
        name.isEmpty() ? QString() : QDir(workspace.configurationsDir).filePath(name);
    updateConfigurationFiles();
}

void AppState::saveSettings() const {
    ::saveSettings(workspace.settingsFile(), settings);
}

void AppState::loadLanguage() {
    // The user's translation of a language before the shipped one.
    const QString dir = workspace.languageDirFor(settings.language);
    ::loadLanguage(texts, dir, settings.language);
    // Qt's standard buttons and file dialogs follow.
    const QString file = QDir(dir).filePath(settings.language + QStringLiteral(".lng"));
    useQtTranslations(languageLocale(file), qtTranslationDirs(workspace.programDir));
}

AppState& appState() {
    static AppState state;
    return state;
}
