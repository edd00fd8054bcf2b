/*
 * Declares the run function of each command; each takes its command's parsed arguments and returns
 * the exit status that main passes on when the command's table entry names it as that command's
 * run.
 */
#pragma once

#include "cli/command_args.h"

class CommandArgs;

// The run function of every command (cmd_<name>.cpp), listed in the command table.
int runBrokerCheck(const CommandArgs& args);
int runCheck(const CommandArgs& args);
int runCompile(const CommandArgs& args);
int runDiff(const CommandArgs& args);
int runDuplicate(const CommandArgs& args);
int runExport(const CommandArgs& args);
int runGet(const CommandArgs& args);
int runGsd(const CommandArgs& args);
int runImport(const CommandArgs& args);
int runInspect(const CommandArgs& args);
int runMap(const CommandArgs& args);
int runMonitor(const CommandArgs& args);
int runNew(const CommandArgs& args);
int runRename(const CommandArgs& args);
int runReport(const CommandArgs& args);
int runRules(const CommandArgs& args);
int runSend(const CommandArgs& args);
int runSeries(const CommandArgs& args);
int runSet(const CommandArgs& args);
int runTexts(const CommandArgs& args);
int runUpdate(const CommandArgs& args);
