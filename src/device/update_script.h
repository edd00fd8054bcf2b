#pragma once

#include "workspace/workspace.h"

#include <QString>

// What the update sends; the index of the update dialog's option list.
enum class UpdateOption { FirmwareAndConfiguration = 0, Firmware = 1, Configuration = 2 };

// Writes the updater's script Ethernet_Update.xml into the program folder, replacing it:
// the device address as typed, and one Operation per transfer of the chosen option
// (0 firmware + configuration, 1 firmware, 2 configuration), naming the firmware file and the
// two image files by absolute path in the platform's own spelling. Throws AppError, writing
// nothing, for an option outside 0 to 2, for an option that sends the firmware when the
// firmware file is missing, or when the file cannot be written.
void writeUpdateScript(const QString& addressText, UpdateOption option, bool readBack,
                       const Workspace& workspace, const QString& configurationDir);
