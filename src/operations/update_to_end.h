#pragma once

#include "operations/update_operation.h"

#include <functional>

// How a caller without windows waits for an operation that reports through signals: `run`
// runs the caller's event loop until `end` is called (outside `run`, `end` does nothing: the
// caller looks first whether the operation has ended already). The command-line tool passes
// its own loop (cli/event_loop.h); the core never runs an event loop itself.
struct EventWait {
    std::function<void()> run;
    std::function<void()> end;
};

// The device update run to its end, the one wrapper of `update` and a series' updates: starts
// `update` for `request`, waits through `wait` until it has finished, and gives how it ended.
// Throws what UpdateOperation::start throws.
UpdateOutcome runUpdateToEnd(UpdateOperation& update, const UpdateRoadRequest& request,
                             const EventWait& wait);
