#pragma once

#include <QString>
#include <QStringList>

class AppError;
class TextTable;

// An error as the user reads it, in the language of `texts`: its entry of the text table
// with its arguments, or its message as thrown for an error without an entry.
QString errorText(const AppError& error, const TextTable& texts);

// `text` with %1 to %9 replaced by the arguments in one pass: an argument's own "%1" (a file
// name, say) stays as it is.
QString withArguments(const QString& text, const QStringList& arguments);
