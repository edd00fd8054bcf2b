#include "device/start_program.h"

#include <QList>
#include <QProcess>

#ifdef Q_OS_WIN
#include "device/startup_window.h"
#endif

namespace {

// A QProcess kills its program when it is destroyed. The ones we stop waiting for are kept
// here (deliberately never freed while their program runs) and delete themselves when it ends.
QList<QProcess*>& runningOnTheirOwn() {
    static auto* list = new QList<QProcess*>;
    return *list;
}

void prepare(QProcess& process, const QString& program, const QString& parameter, bool hidden) {
    process.setProgram(program);
    // The started program shares our console, so nothing piles up in buffers of ours.
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.setInputChannelMode(QProcess::ForwardedInputChannel);
#ifdef Q_OS_WIN
    process.setNativeArguments(parameter);
    process.setCreateProcessArgumentsModifier([hidden](QProcess::CreateProcessArguments* args) {
        setStartupWindow(*args->startupInfo, hidden);
    });
#else
    Q_UNUSED(hidden);
    process.setArguments(QProcess::splitCommand(parameter));
#endif
}

} // namespace

QProcess* startedProcess(const QString& program, const QString& parameter, bool hidden) {
    auto* process = new QProcess;
    prepare(*process, program, parameter, hidden);
    process->start();
    if (process->waitForStarted()) return process;
    delete process;
    return nullptr;
}

void finishWaiting(QProcess* process, StartProgramResult& result) {
    result.finished = process->state() == QProcess::NotRunning;
    if (result.finished) {
        result.crashed = process->exitStatus() == QProcess::CrashExit;
        result.exitCode = process->exitCode();
        delete process;
        return;
    }
    runningOnTheirOwn().append(process);
    QObject::connect(process, &QProcess::finished, process, [process] {
        runningOnTheirOwn().removeOne(process);
        process->deleteLater();
    });
}

int programsRunningOnTheirOwn() {
    return runningOnTheirOwn().size();
}
