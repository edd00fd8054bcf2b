#pragma once

#include "ui/user_dialogs.h"

#include <functional>

// The program's general error handler: runs one step of the user's; an error the step does
// not handle itself (AppError, or any other exception) ends the step and its message is
// shown in an error box. The program goes on.
//
// The one way to reach it: every signal handler of ours wraps its work in
// runStep(dialogs_, [this] { ...Click(); }) where it is connected, and the work itself
// simply throws AppError (no catching to show the message by hand). A dialog's opening
// (prepareShowing of the two editors) throws too when a configuration file cannot be loaded: the
// main window's step, itself run through runStep, then shows the message and the editor stays
// closed.
void runStep(UserDialogs& dialogs, const std::function<void()>& step);

class TextTable;
// The table the errors are worded in (the user's language): an error that carries its entry
// of the text table is shown from it; without a table, as thrown. The program sets it once.
void setErrorTexts(const TextTable* texts);
