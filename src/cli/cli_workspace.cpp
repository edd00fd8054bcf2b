/*
 * Holds the --data-dir option and builds the tool's workspace from the program folder and that
 * option on first use, preparing the data folder at that time. setDataDirOption only takes effect
 * if it is called before the first cliWorkspace call.
 */
#include "cli/cli_workspace.h"

#include "cli/command.h"
#include "cli/command_args.h"
#include "common/text_index.h"
#include "texts/text_table.h"
#include "workspace/data_folder.h"

#include <QCoreApplication>

#include <optional>

namespace {

QString& dataDirOption() {
    static QString dir;
    return dir;
}

} // namespace

void setDataDirOption(const QString& dir) {
    dataDirOption() = dir;
}

const Workspace& cliWorkspace() {
    // Built once and then reused, so later option changes do not reach it.
    static std::optional<Workspace> workspace;
    if (!workspace) {
        workspace = workspaceFor(QCoreApplication::applicationDirPath(), dataDirOption());
        if (const FolderProblem problem = prepareDataFolder(*workspace); !problem.none())
            printErr(QStringLiteral("qs40283-cli: %1")
                         .arg(CommandArgs::toolTexts()
                                  .text(TextDataFolderNotWritable)
                                  .arg(problem.folder, problem.reason)));
    }
    return *workspace;
}
