#pragma once

#include "workspace/workspace.h"

#include <QString>

// What the device update is asked to do (operations/update_operation.h runs it for the update
// dialog and `qs40283-cli update`).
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
