#include "shell/app_settings.h"

// Placeholder until the settings file lands.
AppSettings ReadSettingsFile(const QString&) { return {}; }
void Save_Setting(const QString&, const AppSettings&) {}
