#include "device/update_road.h"

#include "device/update_script.h"

#include <QFileInfo>

MissingUpdateFile missingUpdateFile(const Workspace& workspace, int option) {
    const QString firmware = workspace.firmwareFile();
    if (option != int(UpdateOption::Configuration) && !QFileInfo(firmware).isFile())
        return {MissingUpdateFile::Firmware, firmware};
    const QString updater = workspace.updaterProgram();
    if (!QFileInfo(updater).isFile()) return {MissingUpdateFile::Updater, updater};
    return {};
}
