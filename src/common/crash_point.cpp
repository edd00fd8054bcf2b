/*
 * Reads the test seams' settings from the environment and counts steps and folder syncs with
 * atomic counters, so calls on any thread share one count. Without QS_CRASH_POINTS, every seam
 * does nothing or passes its value through.
 */
#include "common/crash_point.h"

#ifdef QS_CRASH_POINTS
#include <QByteArray>
#include <QtGlobal>

#include <atomic>
#include <cstdlib>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <signal.h>
#include <unistd.h>
#endif
#endif

#ifdef QS_CRASH_POINTS

namespace {

long long environmentNumber(const char* name) {
    bool ok = false;
    const long long value = qgetenv(name).toLongLong(&ok);
    // Returns -1 when the variable is unset or not a number, which every seam treats as off.
    return ok ? value : -1;
}

} // namespace

void passCrashPoint() {
    static const long long crashAt = environmentNumber("QS_CRASH_AT_STEP");
    static std::atomic<long long> steps{0};
    // Zero or less turns it off; with QS_CRASH_AT_STEP=3, only the third call kills, since the
    // counter keeps rising past it.
    if (crashAt <= 0 || ++steps != crashAt) return;
#ifdef Q_OS_WIN
    ::TerminateProcess(::GetCurrentProcess(), 86);
#else
    ::kill(::getpid(), SIGKILL);
#endif
    std::_Exit(86); // not reached
}

bool folderSyncFaultDue() {
    static const long long faultAt = environmentNumber("QS_SYNC_FAULT_AT");
    static std::atomic<long long> syncs{0};
    return faultAt > 0 && ++syncs == faultAt;
}

std::chrono::milliseconds lockWaitFor(std::chrono::milliseconds wait) {
    const long long override = environmentNumber("QS_LOCK_WAIT_MS");
    return override >= 0 ? std::chrono::milliseconds(override) : wait;
}

#else

void passCrashPoint() {}

bool folderSyncFaultDue() {
    return false;
}

std::chrono::milliseconds lockWaitFor(std::chrono::milliseconds wait) {
    return wait;
}

#endif
