#pragma once

#include "common/row_routines.h"

class UserDialogs;

// Paste Row of the editors: writes the clipboard into row R, after refusing a paste from
// nothing or from another table with an error and asking before a used row is overwritten.
// A refusal or a No leaves grid and clipboard unchanged. Returns whether the row was written.
bool pasteTableRow(TextGrid& grid, int R, bool allowed, const QStringList& clipboard,
                   const PasteMessages& messages, UserDialogs& dialogs);
