#pragma once

class TextTable;
class UserDialogs;

// What Cancel or the close box of an editor does with changes that are not saved.
enum class UnsavedChoice { Save, Discard, KeepEditing };

// Asks the user (Yes: save, No: discard, Cancel: keep editing). Ask only when something
// changed: an editor without changes closes without a question.
UnsavedChoice askAboutUnsavedChanges(UserDialogs& dialogs, const TextTable& texts);

// The shared question of the editors.
constexpr int TextUnsavedChanges = 1130;
