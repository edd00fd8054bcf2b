#pragma once

#include "configuration/configuration_snapshot.h"
#include "device/icmp_echo_client.h"
#include "device/reachability.h"
#include "device/start_program.h"
#include "device/update_road.h"
#include "workspace/workspace.h"

#include <QString>

#include <chrono>
#include <functional>

// A device update without windows, for integrators: the road of the Update Device step and
// the update dialog, from the project files to the started updater.
struct HeadlessUpdateResult {
    PingResult ping;            // the reachability test
    bool scriptWritten = false; // Ethernet_Update.xml was written
    StartProgramResult updater; // the updater's start, when the script was written
};

// In this order:
//  1. the compile run for projectDir: bin/bank1.bin and bin/bank2.bin;
//  2. the reachability test; when the device does not answer, nothing else happens;
//  3. Ethernet_Update.xml into the workspace's program folder;
//  4. the workspace's updater, started without arguments and waited for up to `limit`.
// `progress` receives one line for each step done. Throws AppError for an option outside
// 0 to 2, a folder that is not a configuration, a missing firmware file (when the option
// sends the firmware) or updater, a failing compile run or a script that cannot be written;
// the updater is then not started.
// The images are built from configuration, the one read of request.projectDir's files.
HeadlessUpdateResult runHeadlessUpdate(const UpdateRoadRequest& request,
                                       const ConfigurationSnapshot& configuration,
                                       const Workspace& workspace, EchoClient& echo,
                                       const std::function<void(const QString&)>& progress = {},
                                       std::chrono::milliseconds limit = StartProgramLimit);
