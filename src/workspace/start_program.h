#pragma once

#include <QString>

#include <chrono>
#include <functional>

// How long startProgram waits for the program it started before it lets it run on alone.
inline constexpr std::chrono::milliseconds StartProgramLimit{150000};

struct StartProgramResult {
    bool started = false;  // false: the program could not be started, nothing was waited for
    bool finished = false; // true: it ended within the limit; false: it still runs, on its own
    qint64 pid = 0;        // the started program's process id (0 when it did not start)
    int exitCode = 0;      // when it finished: its exit status (unless it crashed)
    bool crashed = false;  // when it finished: it did not end by itself
};

// Starts the program file with the command-line text `parameter` (empty for none), in a
// normal window or hidden (where the platform has such a choice), and waits until it ends or
// `limit` has passed. While waiting it runs the event loop so that windows repaint; onTick is
// called once right after the start with 0, then about every 100 ms with the milliseconds
// waited so far. A program still running at
// the limit is left running: it is neither killed nor waited for any more.
// Needs a QCoreApplication.
StartProgramResult startProgramAndWait(const QString& program, const QString& parameter,
                                       bool hidden,
                                       std::chrono::milliseconds limit = StartProgramLimit,
                                       const std::function<void(qint64 elapsedMs)>& onTick = {});

// How many programs that outlived their wait are still running (their process objects are
// kept until they end so that nothing kills them).
int programsRunningOnTheirOwn();
