#include "device/update_road.h"

#include "device/update_script.h"

#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>

UpdateRoadResult runUpdateRoad(const UpdateRoadRequest& request, const Workspace& workspace,
                               EchoClient& echo, const UpdateRoadHooks& hooks) {
    auto report = [&](const QString& line) {
        if (hooks.progress) hooks.progress(line);
    };
    UpdateRoadResult result;
    report(QStringLiteral("Testing the connection to %1 ...").arg(request.address));
    {
        if (hooks.testing) hooks.testing(true);
        const auto tested = qScopeGuard([&] {
            if (hooks.testing) hooks.testing(false);
        });
        result.ping = sendPing(echo, request.address, hooks.clock, hooks.eventPump);
    }
    if (!result.ping.reachable) return result;
    report(QStringLiteral("%1 answers").arg(request.address));
    if (hooks.reachable) hooks.reachable();

    writeUpdateScript(request.address, request.option, request.readBack, workspace,
                      request.projectDir);
    result.scriptWritten = true;
    report(QStringLiteral("%1 written").arg(QDir::toNativeSeparators(workspace.updateScript())));

    report(QStringLiteral("Starting %1").arg(QDir::toNativeSeparators(workspace.updaterProgram())));
    if (hooks.startUpdater) hooks.startUpdater(workspace.updaterProgram());
    return result;
}

MissingUpdateFile missingUpdateFile(const Workspace& workspace, int option) {
    const QString firmware = workspace.firmwareFile();
    if (option != int(UpdateOption::Configuration) && !QFileInfo(firmware).isFile())
        return {MissingUpdateFile::Firmware, firmware};
    const QString updater = workspace.updaterProgram();
    if (!QFileInfo(updater).isFile()) return {MissingUpdateFile::Updater, updater};
    return {};
}
