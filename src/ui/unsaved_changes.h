#pragma once

#include <functional>

class QDialog;
class QKeyEvent;
class TextTable;
class UserDialogs;

// What Cancel or the close box of an editor does with changes that are not saved.
enum class UnsavedChoice { Save, Discard, KeepEditing };

// Asks the user (Yes: save, No: discard, Cancel: keep editing). Ask only when something
// changed: an editor without changes closes without a question.
UnsavedChoice askAboutUnsavedChanges(UserDialogs& dialogs, const TextTable& texts);

// Cancel or the close box of an editor: without changes it closes at once; otherwise Save
// runs the editor's OK inside the general error handler (the editor closes only when its file
// was saved), Discard closes it and Keep editing leaves it open.
void closeEditor(QDialog& editor, bool changed, UserDialogs& dialogs, const TextTable& texts,
                 const std::function<void()>& save);

// Escape ends a cell edit only; an editor swallows a plain Escape instead of closing.
bool isPlainEscape(const QKeyEvent* event);
