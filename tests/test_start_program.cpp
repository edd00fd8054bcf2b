/*
 * Tests ProgramRun, which starts an external program and reports through its ticked and ended
 * signals without blocking the caller. The tests check that start() returns while the program
 * still runs and ended fires later. They check that start() returns false at once for a program
 * that cannot start. They check that a run ends at its time limit while the program keeps running
 * and is counted by programsRunningOnTheirOwn until it exits. They also check that quotes in the
 * parameter text keep words together as one argument.
 */
#include "device/program_run.h"
#include "device/start_program.h"

#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/types.h>

namespace {
// Signal 0 sends nothing and only reports whether the process exists; pids of 0 or below are
// rejected first, because kill would then address process groups.
bool isRunning(qint64 pid) {
    return pid > 0 && ::kill(pid_t(pid), 0) == 0;
}
} // namespace

class TestStartProgram : public QObject {
    Q_OBJECT
private slots:
    void runReportsItsTicksAndItsEndWithoutBlocking() {
        QTemporaryDir dir;
        const QString marker = dir.filePath("ended");
        ProgramRun run;
        QSignalSpy ticks(&run, &ProgramRun::ticked);
        QSignalSpy ended(&run, &ProgramRun::ended);
        QVERIFY(run.start("/bin/sh", QString("-c \"sleep 1; touch '%1'\"").arg(marker), false));
        QVERIFY(ended.isEmpty()); // start() returns while the program runs
        QVERIFY(ended.wait(10000));
        QVERIFY(QFileInfo::exists(marker));
        QVERIFY(run.result().finished);
        QVERIFY(!ticks.isEmpty());
        QCOMPARE(ticks.first().first().toLongLong(), 0);
        QCOMPARE(programsRunningOnTheirOwn(), 0);
    }

    void runEndsAtTheLimitAndLeavesTheProgramRunning() {
        // A 300 ms limit against a 60 s sleep; exec makes the shell become sleep, so the pid that
        // is checked and killed belongs to the sleeping program.
        ProgramRun run(std::chrono::milliseconds(300));
        QSignalSpy ended(&run, &ProgramRun::ended);
        QVERIFY(run.start("/bin/sh", "-c \"exec sleep 60\"", true));
        QVERIFY(ended.wait(5000));
        QVERIFY(!run.result().finished);
        QVERIFY(isRunning(run.result().pid));
        // Nothing killed it when the wait ended: it is kept until it ends.
        QCOMPARE(programsRunningOnTheirOwn(), 1);
        ::kill(pid_t(run.result().pid), SIGKILL);
        // Polls, because the count drops only once the killed program's end has been noticed.
        QTRY_COMPARE(programsRunningOnTheirOwn(), 0);
    }

    void aProgramThatCannotStartReturnsAtOnce() {
        ProgramRun run;
        QSignalSpy ticks(&run, &ProgramRun::ticked);
        QVERIFY(!run.start("/no/such/program", "", false));
        QVERIFY(!run.result().started);
        QVERIFY(!run.result().finished);
        // Gives any tick already queued time to arrive before the count is checked.
        QTest::qWait(50);
        QCOMPARE(ticks.count(), 0);
    }

    void parameterTextIsSplitIntoArguments() {
        QTemporaryDir dir;
        const QString target = dir.filePath("two words");
        ProgramRun run;
        QSignalSpy ended(&run, &ProgramRun::ended);
        // The quotes keep the path with its blank as one argument; splitting at the blank would
        // touch two other files and leave the target absent.
        QVERIFY(run.start("/usr/bin/touch", QString("\"%1\"").arg(target), false));
        QVERIFY(ended.wait(10000));
        QVERIFY(run.result().finished);
        QCOMPARE(run.result().exitCode, 0);
        QVERIFY(QFileInfo::exists(target));
    }
};

QTEST_GUILESS_MAIN(TestStartProgram)
#include "test_start_program.moc"
