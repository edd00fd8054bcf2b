/*
 * In the extra program, which runs every table command itself, a command marked needsGui gets a
 * GUI application and any other gets a plain one.
 */
#include "cli/cli_program.h"
#include "cli/gui_application.h"

std::unique_ptr<QCoreApplication> makeApplication(int& argc, char** argv,
                                                  const CliCommand* command) {
    if (command && command->needsGui) return makeGuiApplication(argc, argv);
    return std::make_unique<QCoreApplication>(argc, argv);
}

int runInExtraProgram(int, char**) {
    // Every command of the table has its code here.
    printErr(QStringLiteral("qs40283-cli-extra: this command is run by qs40283-cli"));
    return ExitUsage;
}
