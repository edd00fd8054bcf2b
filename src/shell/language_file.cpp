#include "shell/text_table.h"

// Placeholder until the loader lands.
void LoadLanguageFile(TextTable&, const QString&) {}

void LoadLanguage(TextTable& table, const QString&, QString&) { table.loadDefaults(); }
