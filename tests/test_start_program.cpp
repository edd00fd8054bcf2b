#include "workspace/start_program.h"

#include <QFileInfo>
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
        QList<qint64> ticks;
        const StartProgramResult result =
            startProgramAndWait("/bin/sh", QString("-c \"sleep 2; touch '%1'\"").arg(marker), false,
                                StartProgramLimit, [&](qint64 elapsed) { ticks.append(elapsed); });
        QVERIFY(result.started);
        QVERIFY(result.finished);
        // It returned only after the program's last action.
        QVERIFY(QFileInfo::exists(marker));
        QVERIFY(!isRunning(result.pid));
        QVERIFY(!ticks.isEmpty());
        QCOMPARE(ticks.first(), 0);
        QCOMPARE(programsRunningOnTheirOwn(), 0);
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
        int ticks = 0;
        const StartProgramResult result = startProgramAndWait(
            "/no/such/program", "", false, StartProgramLimit, [&](qint64) { ++ticks; });
        QVERIFY(!result.started);
        QVERIFY(!result.finished);
        QCOMPARE(ticks, 0);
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
