#pragma once

#include <QString>

struct AppSession;
struct FolderProblem;
class TextTable;
class UserDialogs;

// The message for a folder the program cannot write: text 1450 with the folder and the reason.
QString dataFolderMessage(const TextTable& texts, const FolderProblem& problem);

// At the start: says so in an error box when the data folder cannot be written (nothing when
// it can), so the user learns it before any work is lost.
void showDataFolderProblem(const AppSession& state, UserDialogs& dialogs);
