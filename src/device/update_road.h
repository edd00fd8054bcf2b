#pragma once

#include "device/update_script.h"
#include "workspace/workspace.h"

#include <QString>

// What the device update is asked to do (operations/update_operation.h runs it for the update
// dialog and `qs40283-cli update`).
struct UpdateRoadRequest {
    QString configurationDir;
    QString address; // as typed; the script names it unchanged
    UpdateOption option = UpdateOption::FirmwareAndConfiguration;
    bool readBack = false;
};

// What the road needs beside the configuration: the firmware file (when the option sends it)
// and the updater. The first one missing, with its path; Kind::None when both are there.
struct MissingUpdateFile {
    enum Kind { None, Firmware, Updater };
    Kind kind = None;
    QString path;
};
MissingUpdateFile missingUpdateFile(const Workspace& workspace, UpdateOption option);
