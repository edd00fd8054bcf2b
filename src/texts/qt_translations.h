#pragma once

#include <QString>
#include <QStringList>

// Qt's own texts (standard buttons, file dialogs) in the language the user chose.

// The locale a language file stands for ("de", "it"): a line "; locale = de" in the file
// (the loader skips every line that does not begin with STR), else the file's name from a
// short table of language names (Deutsch -> de, Italiano -> it, English -> en). Empty when
// neither tells.
QString languageLocale(const QString& languageFilePath);

// Where Qt's translations (qtbase_<locale>.qm) are looked for, first match wins: a
// "translations" folder beside the program (how the program is shipped on Windows), then
// Qt's own translation folder (on Debian, where qt6-translations-l10n puts them).
QStringList qtTranslationDirs(const QString& programDir);

// Installs Qt's translation for `locale` in place of the previous one; English, an empty
// locale or a locale without a translation leaves Qt in English. Returns the file used, or
// "" when Qt stays English. Needs the application object; without one it does nothing.
QString useQtTranslations(const QString& locale, const QStringList& dirs);
