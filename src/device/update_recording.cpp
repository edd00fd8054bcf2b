/*
 * Records one updater run in the configuration's hand-over record. It maps the updater's start
 * result to an UpdaterEnd and passes it on with the request's directory, address, option and
 * read-back flag.
 */
#include "device/update_recording.h"

namespace {

UpdaterEnd updaterEndOf(const StartProgramResult& updater) {
    if (!updater.started) return UpdaterEnd::NotStarted;
    if (!updater.finished) return UpdaterEnd::StillRunning;
    return updater.crashed ? UpdaterEnd::Crashed : UpdaterEnd::Ended;
}

} // namespace

UpdateRecord recordUpdaterRun(const UpdateRoadRequest& request, const StartProgramResult& updater) {
    return recordUpdate(request.configurationDir, request.address, int(request.option),
                        request.readBack, updaterEndOf(updater), updater.exitCode);
}
