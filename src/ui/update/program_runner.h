#pragma once

#include "device/start_program.h"

// startProgram: starts the program file program with the command-line text parameter, in a
// normal window (hidden false) or hidden (hidden true), and waits until it ends or `limit` has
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

StartProgramResult startProgram(const QString& program, const QString& parameter, bool hidden,
                                std::chrono::milliseconds limit = StartProgramLimit,
                                const WaitTexts& texts = {});
