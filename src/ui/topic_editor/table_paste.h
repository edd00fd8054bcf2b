#pragma once

#include "topics/row_routines.h"

class UserDialogs;

// Paste Row of the editors: writes the clipboard into `row`, after refusing a paste from
// nothing or from another table with an error and asking before a used row is overwritten.
// A refusal or a No leaves grid and clipboard unchanged. Returns whether the row was written.
bool pasteTableRow(TextGrid& grid, int row, bool allowed, const QStringList& clipboard,
                   const PasteMessages& messages, UserDialogs& dialogs);
