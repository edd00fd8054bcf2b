#pragma once

#include "cli/command.h"

#include <QCoreApplication>

#include <memory>

// What differs between the two programs of the command-line tool (src/cli/CMakeLists.txt):
// lean_program.cpp is in qs40283-cli, extra_program.cpp in qs40283-cli-extra.

// The application object the command runs under (nullptr: no command, as for --help).
std::unique_ptr<QCoreApplication> makeApplication(int& argc, char** argv,
                                                  const CliCommand* command);

// Runs a command whose code this program lacks (its run function is empty) in the program
// that has it, with the same arguments; returns its exit status.
int runInExtraProgram(int argc, char** argv);
