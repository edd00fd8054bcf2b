#pragma once

#include "workspace/start_program.h"

// Start_Program: starts the program file NomeSW with the command-line text Parameter, in a
// normal window (tipo false) or hidden (tipo true), and waits until it ends or `limit` has
// passed. Meanwhile a small modal indicator shows the time waited: the windows repaint but
// the user cannot act in the configurator. A program that cannot be started returns at once,
// without a message; one still running at the limit is left running.
StartProgramResult Start_Program(const QString& NomeSW, const QString& Parameter, bool tipo,
                                 std::chrono::milliseconds limit = StartProgramLimit);
