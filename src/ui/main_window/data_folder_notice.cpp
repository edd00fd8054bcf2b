/*
 * Builds the error text for a data folder the program cannot write, and shows it at start only
 * when such a problem was recorded.
 */
#include "ui/main_window/data_folder_notice.h"

#include "common/text_index.h"
#include "texts/text_table.h"
#include "ui/user_dialogs.h"
#include "workspace/app_session.h"
#include "workspace/data_folder.h"

QString dataFolderMessage(const TextTable& texts, const FolderProblem& problem) {
    // The folder fills the text's lowest-numbered marker and the reason the next one.
    return texts.text(TextDataFolderNotWritable).arg(problem.folder, problem.reason);
}

void showDataFolderProblem(const AppSession& state, UserDialogs& dialogs) {
    if (state.dataFolderProblem.none()) return;
    dialogs.showError(dataFolderMessage(state.texts, state.dataFolderProblem));
}
