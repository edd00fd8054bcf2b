/*
 * Runs a device update without the window. It checks the request and the files the update needs,
 * compiles and writes the images from the snapshot, then goes down the update road with hooks that
 * report progress and start the updater. Nothing is compiled or written until every check has
 * passed. The result gathers the updater's run, the ping and whether a script was written.
 */
#include "device/headless_update.h"

#include "common/app_error.h"
#include "device/update_recording.h"
#include "device/update_road.h"
#include "device/update_script.h"
#include "images/image_compiler.h"

#include <QDir>
#include <QFileInfo>

namespace {

QString bytesLine(const QString& path, qsizetype size) {
    return QStringLiteral("%1: %2 bytes").arg(QDir::toNativeSeparators(path)).arg(size);
}

} // namespace

HeadlessUpdateResult runHeadlessUpdate(const UpdateRoadRequest& request,
                                       const ConfigurationSnapshot& configuration,
                                       const Workspace& workspace, EchoClient& echo,
                                       const std::function<void(const QString&)>& progress,
                                       std::chrono::milliseconds limit) {
    // progress may be empty, in which case report drops the line.
    auto report = [&](const QString& line) {
        if (progress) progress(line);
    };
    // The option must be 0, 1 or 2; missingUpdateFile is asked only after that.
    if (request.option < 0 || request.option > 2)
        throw AppError(QStringLiteral("Unknown update option %1 (0, 1 or 2)").arg(request.option));
    if (!QFileInfo(request.projectDir).isDir())
        throw AppError::inFile(request.projectDir, QStringLiteral("is not a configuration folder"));
    // What the update needs beside the configuration is there before anything is done.
    const MissingUpdateFile missing = missingUpdateFile(workspace, request.option);
    if (missing.kind == MissingUpdateFile::Firmware)
        throw AppError::inFile(missing.path,
                               QStringLiteral("the firmware file is missing, so the firmware "
                                              "cannot be sent; nothing was started"));
    if (missing.kind == MissingUpdateFile::Updater)
        throw AppError::inFile(missing.path,
                               QStringLiteral("the updater program is missing; nothing was "
                                              "started"));

    ImageCompiler compiler;
    // The images come from the snapshot's bytes rather than a fresh read of the files, and they
    // are written before the road starts.
    compiler.compileImages(configuration);
    compiler.writeImageFiles();
    const ProjectFiles& files = configuration.files;
    report(bytesLine(files.bank1, compiler.paramImageBytes().size()));
    report(bytesLine(files.bank2, compiler.mqttImageBytes().size()));

    HeadlessUpdateResult result;
    UpdateRoadHooks hooks;
    hooks.progress = progress;
    // result is captured by reference, so the updater outcome set here reaches the result returned
    // below; limit bounds the wait for the updater.
    hooks.startUpdater = [&](const QString& program) {
        result.updater = startProgramAndWait(program, QString(), false, limit);
        // The update has happened: a record that cannot be written is said, not thrown.
        try {
            recordUpdaterRun(request, result.updater);
        } catch (const AppError& e) {
            report(QStringLiteral("The update could not be recorded: %1").arg(e.message()));
        }
    };
    const UpdateRoadResult road = runUpdateRoad(request, workspace, echo, hooks);
    result.ping = road.ping;
    result.scriptWritten = road.scriptWritten;
    return result;
}
