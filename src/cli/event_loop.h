#pragma once

struct EventWait;

// The command-line tool's one event loop, QCoreApplication's own: a command that waits for an
// operation reporting through signals (an update, a series' updates) runs it until the
// operation has ended. There is no other loop, nested or not, in the tool or the core.
EventWait toolEventLoop();
