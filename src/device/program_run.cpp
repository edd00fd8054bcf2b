#include "device/program_run.h"

#include <QProcess>

ProgramRun::ProgramRun(std::chrono::milliseconds limit, QObject* parent)
    : QObject(parent), limit_(limit) {
    tick_.setInterval(100);
    connect(&tick_, &QTimer::timeout, this, [this] { emit ticked(clock_.elapsed()); });
    // The limit itself ends the wait on time, whatever the tick's phase.
    deadline_.setSingleShot(true);
    connect(&deadline_, &QTimer::timeout, this, &ProgramRun::end);
}

bool ProgramRun::start(const QString& program, const QString& parameter, bool hidden) {
    process_ = startedProcess(program, parameter, hidden);
    if (!process_) return false;
    result_.started = true;
    result_.pid = process_->processId();
    connect(process_, &QProcess::finished, this, &ProgramRun::end);
    clock_.start();
    tick_.start();
    deadline_.start(limit_);
    // The first tick is queued: whoever started the run connects to it first.
    QMetaObject::invokeMethod(
        this, [this] { emit ticked(0); }, Qt::QueuedConnection);
    return true;
}

void ProgramRun::end() {
    if (!process_) return;
    tick_.stop();
    deadline_.stop();
    disconnect(process_, nullptr, this, nullptr);
    QProcess* process = process_;
    process_ = nullptr;
    finishWaiting(process, result_);
    emit ended(result_);
}
