/*
 * Shared handling for leaving an editor that may hold unsaved changes: askAboutUnsavedChanges maps
 * the Yes, No or Cancel answer to an UnsavedChoice, and closeEditor uses it to reject the dialog,
 * run the save step, or leave it open. isPlainEscape picks out an Escape pressed without any
 * modifier.
 */
#include "ui/unsaved_changes.h"

#include "common/text_index.h"
#include "texts/text_table.h"
#include "ui/error_handler.h"
#include "ui/user_dialogs.h"

#include <QDialog>
#include <QKeyEvent>

UnsavedChoice askAboutUnsavedChanges(UserDialogs& dialogs, const TextTable& texts) {
    switch (dialogs.askYesNoCancel(texts.text(TextUnsavedChanges))) {
    case UserDialogs::Answer::Yes:
        return UnsavedChoice::Save;
    case UserDialogs::Answer::No:
        return UnsavedChoice::Discard;
    case UserDialogs::Answer::Cancel:
        break;
    }
    // Cancel, and any answer outside the three cases, keeps the editor open.
    return UnsavedChoice::KeepEditing;
}

void closeEditor(QDialog& editor, bool changed, UserDialogs& dialogs, const TextTable& texts,
                 const std::function<void()>& save) {
    // The qualified call goes straight to QDialog::reject, skipping any reject override in the
    // editor.
    if (!changed) return editor.QDialog::reject();
    switch (askAboutUnsavedChanges(dialogs, texts)) {
    case UnsavedChoice::Save:
        runStep(dialogs, save);
        return;
    case UnsavedChoice::Discard:
        editor.QDialog::reject();
        return;
    case UnsavedChoice::KeepEditing:
        return;
    }
}

bool isPlainEscape(const QKeyEvent* event) {
    return event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier;
}
