#pragma once

#include <chrono>

// Test seams of the safe writers, built in only with QS_CRASH_POINTS (the test build): the
// kill test ends a writer after each of its steps in turn instead of at random moments, and
// the lock test waits briefly instead of the full wait. Without QS_CRASH_POINTS both are
// no-ops.

// Counts one step of a writer (a file written, synced, renamed, a folder made or synced, the
// lock taken). With QS_CRASH_AT_STEP=N in the environment, the N-th step ends the process at
// once, as a kill would: no destructor, no clean-up, no buffered output.
void passCrashPoint();

// The fault point of the folder syncs: with QS_SYNC_FAULT_AT=N in the environment, the N-th
// folder sync of the process fails as with an I/O error (true once, at that sync).
bool folderSyncFaultDue();

// The wait for the configuration lock: QS_LOCK_WAIT_MS in the environment replaces wait.
std::chrono::milliseconds lockWaitFor(std::chrono::milliseconds wait);
