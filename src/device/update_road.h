#pragma once

#include "device/icmp_echo_client.h"
#include "device/reachability.h"
#include "workspace/workspace.h"

#include <QString>

#include <functional>

// The one road from a configuration to a started updater, shared by the update dialog and
// `qs40283-cli update`: reachability test, Ethernet_Update.xml, updater.
struct UpdateRoadRequest {
    QString projectDir;
    QString address; // as typed; the script names it unchanged
    int option = 0;  // 0 firmware + configuration, 1 firmware, 2 configuration
    bool readBack = false;
};

// What the road needs beside the configuration: the firmware file (when the option sends it)
// and the updater. The first one missing, with its path; Kind::None when both are there.
struct MissingUpdateFile {
    enum Kind { None, Firmware, Updater };
    Kind kind = None;
    QString path;
};
MissingUpdateFile missingUpdateFile(const Workspace& workspace, int option);

// Where a caller joins the road. Every hook is optional.
struct UpdateRoadHooks {
    MillisecondClock clock = monotonicMilliseconds;    // the reachability test's clock
    std::function<void()> eventPump;                   // runs while the test waits for replies
    std::function<void(bool testing)> testing;         // true before the test, false after it
    std::function<void()> reachable;                   // the device answered; nothing written yet
    std::function<void(const QString& line)> progress; // one line for each step done
    // Starts the updater (the workspace's updaterProgram()); without it nothing is started.
    std::function<void(const QString& program)> startUpdater;
};

struct UpdateRoadResult {
    PingResult ping;            // the reachability test
    bool scriptWritten = false; // Ethernet_Update.xml was written and the updater started
};

// In this order: the reachability test (when the device does not answer, nothing else
// happens); hooks.reachable; Ethernet_Update.xml into the workspace's program folder;
// hooks.startUpdater. A script that cannot be written throws AppError and the updater is not
// started.
UpdateRoadResult runUpdateRoad(const UpdateRoadRequest& request, const Workspace& workspace,
                               EchoClient& echo, const UpdateRoadHooks& hooks = {});
