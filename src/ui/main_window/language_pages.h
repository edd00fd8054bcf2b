#pragma once

#include <QString>
#include <QStringList>

// The language files offered by the options dialog and how they fall into pages of six.

// The "*.lng" files of languageDir, sorted ignoring letter case. A read-only file (one without
// its owner's write permission, or that this user may not write), a directory or a link is
// not offered. The files of shippedDirs (an installation's read-only folder) are offered too
// unless marked read-only by their owner's permission, and unless languageDir holds a file of
// the same name.
QStringList languageFiles(const QString& languageDir, const QStringList& shippedDirs = {});

// "Deutsch.lng" -> "Deutsch": the entry without its last four characters.
QString languageName(const QString& entry);

// The flag of a language: <name>.bmp, else DefaultFlag.bmp, else "" (no picture); each looked
// for in languageDirs in order.
QString flagPicture(const QStringList& languageDirs, const QString& name);

namespace LanguagePages {
inline constexpr int SlotsPerPage = 6;
// (count + 5) div 6: 0 when there is no language file.
inline int pageCount(int count) {
    return (count + SlotsPerPage - 1) / SlotsPerPage;
}
// The list index shown in slot (1 to 6) of page (from 1).
inline int entryIndex(int page, int slot) {
    return (page - 1) * SlotsPerPage + (slot - 1);
}
// How many slots page shows: the rest of the list, at most six (may be 0 or less).
inline int shownOn(int page, int count) {
    const int rest = count - (page - 1) * SlotsPerPage;
    return rest < SlotsPerPage ? rest : SlotsPerPage;
}
} // namespace LanguagePages
