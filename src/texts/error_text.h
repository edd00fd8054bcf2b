#pragma once

#include "common/text_arguments.h"

#include <QString>

class AppError;
class TextTable;

// An error as the user reads it, in the language of `texts`: its entry of the text table
// with its arguments, or its message as thrown for an error without an entry.
QString errorText(const AppError& error, const TextTable& texts);
