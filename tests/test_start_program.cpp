#include "device/program_run.h"
#include "device/start_program.h"

#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/types.h>

namespace {
bool isRunning(qint64 pid) {
    return pid > 0 && ::kill(pid_t(pid), 0) == 0;
}
} // namespace

class TestStartProgram : public QObject {
    Q_OBJECT
private slots:
    void waitsUntilTheProgramEnds() {
        QTemporaryDir dir;
        const QString marker = dir.filePath("ended");
        const StartProgramResult result = startProgramAndWait(
            "/bin/sh", QString("-c \"sleep 1; touch '%1'\"").arg(marker), false);
        QVERIFY(result.started);
        QVERIFY(result.finished);
        // It returned only after the program's last action.
        QVERIFY(QFileInfo::exists(marker));
        QVERIFY(!isRunning(result.pid));
        QCOMPARE(programsRunningOnTheirOwn(), 0);
    }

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
        ProgramRun run(std::chrono::milliseconds(300));
        QSignalSpy ended(&run, &ProgramRun::ended);
        QVERIFY(run.start("/bin/sh", "-c \"exec sleep 60\"", true));
        QVERIFY(ended.wait(5000));
        QVERIFY(!run.result().finished);
        QVERIFY(isRunning(run.result().pid));
        ::kill(pid_t(run.result().pid), SIGKILL);
        QTRY_COMPARE(programsRunningOnTheirOwn(), 0);
    }

    void stopsWaitingAtTheLimitAndLeavesTheProgramRunning() {
        const StartProgramResult result = startProgramAndWait("/bin/sh", "-c \"exec sleep 60\"",
                                                              true, std::chrono::milliseconds(500));
        QVERIFY(result.started);
        QVERIFY(!result.finished);
        QCOMPARE(programsRunningOnTheirOwn(), 1);
        // Still running after a while: nothing killed it when the wait ended.
        QTest::qWait(300);
        QVERIFY(isRunning(result.pid));

        ::kill(pid_t(result.pid), SIGKILL);
        QTRY_COMPARE(programsRunningOnTheirOwn(), 0);
    }

    void aProgramThatCannotStartReturnsAtOnce() {
        const StartProgramResult result = startProgramAndWait("/no/such/program", "", false);
        QVERIFY(!result.started);
        QVERIFY(!result.finished);
        ProgramRun run;
        QSignalSpy ticks(&run, &ProgramRun::ticked);
        QVERIFY(!run.start("/no/such/program", "", false));
        QTest::qWait(50);
        QCOMPARE(ticks.count(), 0);
    }

    void parameterTextIsSplitIntoArguments() {
        QTemporaryDir dir;
        const QString target = dir.filePath("two words");
        const StartProgramResult result =
            startProgramAndWait("/usr/bin/touch", QString("\"%1\"").arg(target), false);
        QVERIFY(result.finished);
        QVERIFY(QFileInfo::exists(target));
    }
};

QTEST_GUILESS_MAIN(TestStartProgram)
#include "test_start_program.moc"
