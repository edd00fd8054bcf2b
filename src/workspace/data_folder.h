#pragma once

#include "workspace/workspace.h"

#include <QString>

// The data-folder rule. The program runs portable, everything beside its executable, when
// that folder already holds its data (Mendrel.xml, PROJECTS, MASTER or LANGUAGE) or the
// marker file; this keeps existing folders and the build tree (the build writes the marker)
// as they were. Otherwise
// it runs installed: settings, configurations, the update script and the updater live in
// the user's data folder, and the shipped firmware and language files are read from the
// install prefix's share folder.

// The marker file that makes a program folder portable.
inline const QString PortableMarkerName = QStringLiteral("qs40283-portable.txt");

bool runsPortable(const QString& programDir);

// The user's data folder: <GenericDataLocation>/qs40283, that is ~/.local/share/qs40283 (or
// $XDG_DATA_HOME/qs40283) on Linux and %LOCALAPPDATA%\qs40283 on Windows. The same for the
// GUI and the command-line tool, whatever their application names.
QString userDataDir();

// The read-only share folder of an installation, found from the program folder
// (<prefix>/bin -> <prefix>/share/qs40283), so an unpacked or relocated tree finds its own.
QString shippedDirOf(const QString& programDir);

// The workspace of a program in programDir. A non-empty dataDirOption (the --data-dir option)
// names the data folder and makes the program run installed with it.
Workspace workspaceFor(const QString& programDir, const QString& dataDirOption = {});

// Why a folder cannot be written. Empty when it can.
struct FolderProblem {
    QString folder; // native separators
    QString reason; // the system's words, such as "permission denied"

    bool none() const { return folder.isEmpty(); }
};

// Creates the data folder with its parents, and MASTER, PROJECTS and LANGUAGE in it, then
// tries to write a file into the data folder and into PROJECTS: the first failure.
FolderProblem prepareDataFolder(const Workspace& workspace);

// Tries to create (and removes) a file in folder: the reason when that fails.
FolderProblem folderWriteProblem(const QString& folder);
