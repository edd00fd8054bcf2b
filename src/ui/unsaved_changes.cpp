#include "ui/unsaved_changes.h"

#include "common/user_dialogs.h"
#include "texts/text_table.h"

UnsavedChoice askAboutUnsavedChanges(UserDialogs& dialogs, const TextTable& texts) {
    switch (dialogs.askYesNoCancel(texts.text(TextUnsavedChanges))) {
    case UserDialogs::Answer::Yes:
        return UnsavedChoice::Save;
    case UserDialogs::Answer::No:
        return UnsavedChoice::Discard;
    case UserDialogs::Answer::Cancel:
        break;
    }
    return UnsavedChoice::KeepEditing;
}
