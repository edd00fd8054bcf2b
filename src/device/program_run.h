#pragma once

#include "device/start_program.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

// A started program watched without blocking: `ticked` right after the start with 0 and then
// about every 100 ms with the milliseconds waited; `ended` once, when the program ends or
// `limit` has passed (a program still running then is left running on its own).
class ProgramRun : public QObject {
    Q_OBJECT
public:
    explicit ProgramRun(std::chrono::milliseconds limit = StartProgramLimit,
                        QObject* parent = nullptr);

    // False, and nothing emitted, when the program cannot be started.
    bool start(const QString& program, const QString& parameter, bool hidden);
    const StartProgramResult& result() const { return result_; }
    // Stops waiting now, as at the limit: `ended` follows, a program still running is left
    // running on its own.
    void stopWaiting() { end(); }

signals:
    void ticked(qint64 elapsedMs);
    void ended(const StartProgramResult& result);

private:
    void end();

    std::chrono::milliseconds limit_;
    StartProgramResult result_;
    QProcess* process_ = nullptr;
    QElapsedTimer clock_;
    QTimer tick_;
    QTimer deadline_;
};
