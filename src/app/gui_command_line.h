#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// What the program's command line asks for, beside Qt's own options (such as -platform),
// which QApplication takes away first.
struct GuiCommandLine {
    QString dataDir;    // --data-dir DIR: the data folder (workspace/data_folder.h); "" when absent
    QString archive;    // a configuration archive to import (the desktop entry's %f), absolute
    QString wrongUsage; // why the line cannot be followed; "" when it can

    static GuiCommandLine parse(const QStringList& arguments);
};

// --version and --help, answered as the command-line tool answers them and before anything
// opens the window system, so that they need no display. Gives the exit status, or nothing
// when the program is to start.
std::optional<int> answerWithoutWindows(int argc, char** argv);

// The usage lines, for --help and for wrong usage.
QString guiUsage();

// On Windows the program is a window program without a console of its own: what it prints
// (--version, --help, wrong usage) goes to the console it was started from, when it was started
// from one and its output is not redirected. Does nothing elsewhere.
void attachParentConsole();
