/*
 * Turns the result of checkTablePaste into the dialogs of Paste Row. A row that cannot take data
 * is refused without a word, a missing copy or a copy from the other table is refused with an
 * error, and a used row is overwritten only after a yes. Only then does writeTableRow write the
 * clipboard into the row.
 */
#include "ui/topic_editor/table_paste.h"

#include "ui/user_dialogs.h"

bool pasteTableRow(TextGrid& grid, int row, bool allowed, const QStringList& clipboard,
                   const PasteMessages& messages, UserDialogs& dialogs) {
    switch (checkTablePaste(grid, row, allowed, clipboard)) {
    case PasteCheck::NotADataRow:
        // No message here: the row is not one that holds data, so the paste is simply ignored.
        return false;
    case PasteCheck::NothingCopied:
        dialogs.showError(messages.noCopy);
        return false;
    case PasteCheck::OtherTable:
        dialogs.showError(messages.badCopy);
        return false;
    case PasteCheck::OverwritesRow:
        if (!dialogs.askYesNo(messages.rowUsed)) return false;
        break;
    case PasteCheck::Fits:
        break;
    }
    writeTableRow(grid, row, clipboard);
    return true;
}
