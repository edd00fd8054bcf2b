#include "operations/update_operation.h"

#include "common/app_error.h"
#include "device/program_run.h"
#include "device/update_recording.h"
#include "device/update_script.h"
#include "images/image_compiler.h"
#include "workspace/configuration_lock.h"

#include <QThread>

UpdateOperation::UpdateOperation(const Workspace& workspace, const TextTable& texts,
                                 EchoClient& echo, QObject* parent)
    : QObject(parent), workspace_(workspace), texts_(texts), echo_(echo),
      compiler_(std::make_unique<ImageCompiler>()) {}

UpdateOperation::~UpdateOperation() {
    // The test ends within its five seconds; the worker must not outlive what it uses.
    if (echoThread_) {
        echoThread_->wait();
        delete echoThread_;
    }
}

void UpdateOperation::start(const UpdateRoadRequest& request) {
    if (isRunning()) return; // one update at a time
    request_ = request;
    cancelled_ = false;
    UpdateOutcome outcome;
    lock_ = std::make_unique<ConfigurationLock>(request.configurationDir);
    try {
        // What the update needs beside the configuration is there before anything is done.
        outcome.missing = missingUpdateFile(workspace_, request.option);
        if (outcome.missing.kind != MissingUpdateFile::None) return finish(outcome);
        // The images sent are those of the configuration as it is now, from the read checked.
        const CompileOutcome compiled = compileConfiguration(
            readConfiguration(request.configurationDir), CompileMode::Write, texts_, *compiler_);
        if (compiled.failure) {
            outcome.end = UpdateEnd::ChecksFailed;
            outcome.failure = compiled.failure;
            return finish(outcome);
        }
        emit imagesWritten(compiled);
    } catch (...) {
        lock_.reset();
        throw;
    }

    state_ = State::Testing;
    emit testing(request.address);
    echoThread_ = QThread::create([this, address = request.address, clock = pingClock] {
        ping_ = sendPing(echo_, address, clock);
    });
    connect(echoThread_, &QThread::finished, this, &UpdateOperation::tested);
    echoThread_->start();
}

void UpdateOperation::tested() {
    echoThread_->deleteLater();
    echoThread_ = nullptr;
    UpdateOutcome outcome;
    outcome.ping = ping_;
    if (!ping_.reachable) {
        outcome.end = UpdateEnd::NotReachable;
        return finish(outcome);
    }
    emit answered(request_);
    try {
        writeUpdateScript(request_.address, request_.option, request_.readBack, workspace_,
                          request_.configurationDir);
    } catch (const AppError& error) {
        outcome.end = UpdateEnd::ScriptNotWritten;
        outcome.error = error;
        return finish(outcome);
    }
    emit scriptWritten(workspace_.updateScript());
    startUpdater();
}

void UpdateOperation::startUpdater() {
    const QString program = workspace_.updaterProgram();
    emit updaterStarting(program);
    updaterRun_ = new ProgramRun(updaterLimit, this);
    if (!updaterRun_->start(program, QString(), false)) {
        UpdateOutcome outcome;
        outcome.ping = ping_;
        outcome.end = UpdateEnd::UpdaterNotStarted;
        outcome.updater = updaterRun_->result();
        return finish(outcome);
    }
    state_ = State::WaitingForUpdater;
    connect(updaterRun_, &ProgramRun::ticked, this, &UpdateOperation::waited);
    connect(updaterRun_, &ProgramRun::ended, this, &UpdateOperation::updaterStopped);
}

void UpdateOperation::cancel() {
    if (state_ != State::WaitingForUpdater || !updaterRun_) return;
    cancelled_ = true;
    updaterRun_->stopWaiting();
}

void UpdateOperation::updaterStopped(const StartProgramResult& result) {
    UpdateOutcome outcome;
    outcome.ping = ping_;
    outcome.updater = result;
    outcome.cancelled = cancelled_ && !result.finished;
    if (!result.finished)
        outcome.end = UpdateEnd::UpdaterStillRuns;
    else
        outcome.end = result.crashed ? UpdateEnd::UpdaterCrashed : UpdateEnd::UpdaterEnded;
    finish(outcome);
}

void UpdateOperation::finish(UpdateOutcome outcome) {
    if (updaterRun_) {
        updaterRun_->deleteLater();
        updaterRun_ = nullptr;
    }
    // Every update ends here, whatever the road. Once the updater was started (or tried), the
    // configuration's hand-over record gets the update, still under the lock; the update has
    // happened, so a record that cannot be written is said, not thrown.
    if (outcome.end == UpdateEnd::UpdaterNotStarted || outcome.end == UpdateEnd::UpdaterEnded ||
        outcome.end == UpdateEnd::UpdaterCrashed || outcome.end == UpdateEnd::UpdaterStillRuns) {
        try {
            recordUpdaterRun(request_, outcome.updater);
        } catch (const AppError& error) {
            outcome.recordError = error;
        }
    }
    lock_.reset();
    state_ = State::Idle;
    emit finished(outcome);
}
