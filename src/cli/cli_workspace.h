#pragma once

#include "workspace/workspace.h"

#include <QString>

// The tool's data folder follows the program's rule (workspace/data_folder.h); the global
// option --data-dir names another one.
void setDataDirOption(const QString& dir);

// The tool's workspace, made on first use: its data folder and the folders in it are created
// then, and a folder that cannot be written is reported once on standard error, naming it and
// the reason. Commands that never touch the data folder never make it.
const Workspace& cliWorkspace();
