#pragma once

#include "device/echo_client.h"
#include "device/reachability.h"
#include "device/start_program.h"
#include "device/update_road.h"
#include "operations/compile_operation.h"
#include "operations/update_outcome.h"
#include "workspace/workspace.h"

#include <QObject>

#include <chrono>
#include <memory>
#include <optional>

class ConfigurationLock;
class ImageCompiler;
class ProgramRun;
class QThread;
class TextTable;

// The device update, one road for the update dialog and `qs40283-cli update`. In order:
//  1. the configuration lock is taken; it is held from here until the wait for the updater is
//     over, so no other writer changes the images the updater reads;
//  2. the firmware (when the option sends it) and the updater must be there;
//  3. the checks and the compile run on one read of the configuration: bank1.bin, bank2.bin;
//  4. the reachability test, on a worker thread (the caller's thread never blocks on it);
//  5. Ethernet_Update.xml into the data folder;
//  6. the updater, started and watched without blocking: `waited` every 100 ms, until it
//     ends, the time limit passes or cancel() is called (it then runs on alone).
// Each step done is signalled; the end is always `finished`, once, from the thread that
// called start(). Steps 1 to 3 run inside start(): an error there (a lock held elsewhere, a
// file that cannot be read or written) is thrown as AppError and nothing is signalled.
class UpdateOperation : public QObject {
    Q_OBJECT
public:
    enum class State { Idle, Testing, WaitingForUpdater };

    UpdateOperation(const Workspace& workspace, const TextTable& texts, EchoClient& echo,
                    QObject* parent = nullptr);
    ~UpdateOperation() override;

    // The clock of the reachability test's limit and the wait for the updater; tests shorten
    // them. Read at start().
    MillisecondClock pingClock = monotonicMilliseconds;
    std::chrono::milliseconds updaterLimit = StartProgramLimit;

    void start(const UpdateRoadRequest& request);
    // While the updater is waited for: stops waiting (UpdaterStillRuns, cancelled). Ignored
    // otherwise; the reachability test takes at most five seconds and cannot be cut short.
    void cancel();
    State state() const { return state_; }
    bool isRunning() const { return state_ != State::Idle; }

signals:
    void imagesWritten(const CompileOutcome& compiled);
    void testing(const QString& address);
    // The device answered; nothing is written yet.
    void answered(const UpdateRoadRequest& request);
    void scriptWritten(const QString& script);
    void updaterStarting(const QString& program);
    void waited(qint64 elapsedMs);
    void finished(const UpdateOutcome& outcome);

private:
    void tested();
    void startUpdater();
    void updaterStopped(const StartProgramResult& result);
    void finish(UpdateOutcome outcome);

    const Workspace& workspace_;
    const TextTable& texts_;
    EchoClient& echo_;
    State state_ = State::Idle;
    UpdateRoadRequest request_;
    std::unique_ptr<ConfigurationLock> lock_;
    std::unique_ptr<ImageCompiler> compiler_;
    QThread* echoThread_ = nullptr;
    PingResult ping_; // written by the worker, read once it has ended
    ProgramRun* updaterRun_ = nullptr;
    bool cancelled_ = false;
};
