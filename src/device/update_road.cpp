/*
 * Checks the update's prerequisite files in order: the firmware file first, only when the option
 * sends firmware, then the updater program.
 */
#include "device/update_road.h"

#include <QFileInfo>

MissingUpdateFile missingUpdateFile(const Workspace& workspace, UpdateOption option) {
    const QString firmware = workspace.firmwareFile();
    if (option != UpdateOption::Configuration && !QFileInfo(firmware).isFile())
        return {MissingUpdateFile::Firmware, firmware};
    const QString updater = workspace.updaterProgram();
    if (!QFileInfo(updater).isFile()) return {MissingUpdateFile::Updater, updater};
    return {};
}
