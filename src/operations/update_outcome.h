#pragma once

#include "common/app_error.h"
#include "configuration/configuration_checks.h"
#include "device/reachability.h"
#include "device/start_program.h"
#include "device/update_road.h"

#include <QString>

#include <optional>

// How a device update ended, for the window and the command that word it.
enum class UpdateEnd {
    FileMissing,       // the firmware (when sent) or the updater is missing: nothing was done
    ChecksFailed,      // a check failed: nothing was compiled or sent
    NotReachable,      // the device did not answer (or no request could be sent)
    ScriptNotWritten,  // Ethernet_Update.xml could not be written: the updater was not started
    UpdaterNotStarted, // the updater could not be started
    UpdaterEnded,      // the updater ended by itself, with its exit status
    UpdaterCrashed,    // the updater did not end by itself
    UpdaterStillRuns,  // no longer waited for (the time limit, or Cancel): it runs on alone
};

struct UpdateOutcome {
    UpdateEnd end = UpdateEnd::FileMissing;
    MissingUpdateFile missing;                   // FileMissing
    std::optional<ConfigurationFailure> failure; // ChecksFailed
    PingResult ping;                             // the reachability test, when it ran
    std::optional<AppError> error;               // ScriptNotWritten: why
    StartProgramResult updater;                  // the updater's run, when it was started
    bool cancelled = false;                      // UpdaterStillRuns because of Cancel
    // Why the hand-over record could not be written (the update happened).
    std::optional<AppError> recordError;

    // The updater ran and ended by itself with exit status 0.
    bool succeeded() const { return end == UpdateEnd::UpdaterEnded && updater.exitCode == 0; }
};
