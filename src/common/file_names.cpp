#include "common/file_names.h"

bool isBareFileName(const QString& name) {
    if (name.trimmed().isEmpty()) return false; // empty or only blanks
    // Windows drops a trailing blank or dot: the folder made would not carry the name.
    if (name.back().isSpace() || name.back() == QLatin1Char('.')) return false;
    return !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) &&
           !name.contains(QChar(0));
}
