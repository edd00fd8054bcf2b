#include "workspace/start_program.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QList>
#include <QProcess>
#include <QTimer>

#ifdef Q_OS_WIN
#include "workspace/startup_window.h"
#endif

namespace {

// A QProcess kills its program when it is destroyed. The ones we stop waiting for are kept
// here (deliberately never freed while their program runs) and delete themselves when it ends.
QList<QProcess*>& runningOnTheirOwn() {
    static auto* list = new QList<QProcess*>;
    return *list;
}

void letRunOnItsOwn(QProcess* process) {
    runningOnTheirOwn().append(process);
    QObject::connect(process, &QProcess::finished, process, [process] {
        runningOnTheirOwn().removeOne(process);
        process->deleteLater();
    });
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

StartProgramResult startProgramAndWait(const QString& program, const QString& parameter,
                                       bool hidden, std::chrono::milliseconds limit,
                                       const std::function<void(qint64)>& onTick) {
    StartProgramResult result;
    auto* process = new QProcess;
    prepare(*process, program, parameter, hidden);
    process->start();
    if (!process->waitForStarted()) {
        delete process;
        return result;
    }
    result.started = true;
    result.pid = process->processId();

    QElapsedTimer clock;
    clock.start();
    QEventLoop loop;
    QTimer tick;
    tick.setInterval(100);
    auto check = [&] {
        if (process->state() == QProcess::NotRunning) {
            loop.quit();
            return;
        }
        const qint64 elapsed = clock.elapsed();
        if (onTick) onTick(elapsed);
        if (elapsed >= limit.count()) loop.quit();
    };
    QObject::connect(&tick, &QTimer::timeout, &loop, check);
    QObject::connect(process, &QProcess::finished, &loop, &QEventLoop::quit);
    // The limit itself ends the wait on time, whatever the tick's phase.
    QTimer::singleShot(limit, &loop, &QEventLoop::quit);
    tick.start();
    if (onTick) onTick(0);
    if (process->state() != QProcess::NotRunning) loop.exec();
    tick.stop();

    result.finished = process->state() == QProcess::NotRunning;
    if (result.finished) {
        result.crashed = process->exitStatus() == QProcess::CrashExit;
        result.exitCode = process->exitCode();
        delete process;
    } else {
        letRunOnItsOwn(process);
    }
    return result;
}

int programsRunningOnTheirOwn() {
    return runningOnTheirOwn().size();
}
