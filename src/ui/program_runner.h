#pragma once

#include "workspace/start_program.h"

// Start_Program: starts the program file NomeSW with the command-line text Parameter, in a
// normal window (tipo false) or hidden (tipo true), and waits until it ends or `limit` has
// passed. Meanwhile a small modal indicator shows the time waited: the windows repaint but
// the user cannot act in the configurator. A program that cannot be started returns at once,
// without a message; one still running at the limit is left running.
// The indicator's texts, in the user's language (the update dialog passes the table's):
// the title, then "Waiting for " + program + " to end...", then seconds + " s of at most "
// + limit + " s".
struct WaitTexts {
    QString title = QStringLiteral("Please wait");
    QString waitingFor = QStringLiteral("Waiting for ");
    QString toEnd = QStringLiteral(" to end...");
    QString secondsOf = QStringLiteral(" s of at most ");
    QString seconds = QStringLiteral(" s");
};

StartProgramResult Start_Program(const QString& NomeSW, const QString& Parameter, bool tipo,
                                 std::chrono::milliseconds limit = StartProgramLimit,
                                 const WaitTexts& texts = {});
