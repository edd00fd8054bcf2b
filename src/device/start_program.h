#pragma once

#include <QString>

#include <chrono>

// How long an update waits for the updater it started (ProgramRun's limit) before it lets it
// run on alone.
inline constexpr std::chrono::milliseconds StartProgramLimit{150000};

struct StartProgramResult {
    bool started = false;  // false: the program could not be started, nothing was waited for
    bool finished = false; // true: it ended within the limit; false: it still runs, on its own
    qint64 pid = 0;        // the started program's process id (0 when it did not start)
    int exitCode = 0;      // when it finished: its exit status (unless it crashed)
    bool crashed = false;  // when it finished: it did not end by itself
};

class QProcess;

// The program file started with the command-line text `parameter` (empty for none), in a
// normal window or hidden (where the platform has such a choice): the started process (ours
// to finish with finishWaiting), or null when it did not start. ProgramRun watches it.
QProcess* startedProcess(const QString& program, const QString& parameter, bool hidden);
// The result of a wait that is over: the exit of an ended process (which is freed), or a
// process still running left to run on its own.
void finishWaiting(QProcess* process, StartProgramResult& result);

// How many programs that outlived their wait are still running (their process objects are
// kept until they end so that nothing kills them).
int programsRunningOnTheirOwn();
