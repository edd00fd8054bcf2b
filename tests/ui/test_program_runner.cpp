/*
 * Tests startProgram as a user meets it, from outside the call. While startProgram blocks, a
 * WaitWatcher timer samples the active modal widget every 200 ms and tries to close it, so the
 * samples show whether the event loop kept running and whether the indicator stayed modal
 * throughout. The three cases are a short program that ends on its own, a program still running
 * when a one-second limit passes, and a path that cannot start. isRunning checks afterwards
 * whether the program's process still exists.
 */
#include "gui_fixture.h"

#include "ui/update/program_runner.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QTimer>

#include <csignal>
#include <sys/types.h>

namespace {
// Signal 0 sends nothing: kill returns 0 only while the process exists and may be signalled. The
// pid > 0 guard matters because kill with 0 or a negative pid addresses whole process groups.
bool isRunning(qint64 pid) {
    return pid > 0 && ::kill(pid_t(pid), 0) == 0;
}

// What the user would see while the wait goes on, sampled every 200 ms.
struct WaitWatcher {
    QTimer timer;
    int samples = 0;
    int modalSamples = 0;
    QStringList elapsedTexts;
    QWidget* indicator = nullptr;

    WaitWatcher() {
        QObject::connect(&timer, &QTimer::timeout, [this] {
            ++samples;
            QWidget* modal = QApplication::activeModalWidget();
            // samples counts every tick and modalSamples only ticks that found the indicator, so
            // equal counts mean it was modal at every sample.
            if (!modal || modal->objectName() != "WaitIndicator") return;
            ++modalSamples;
            indicator = modal;
            elapsedTexts.append(modal->findChild<QLabel*>("elapsedLabel")->text());
            // The second sample is taken, so the indicator is already laid out and showing a count
            // when it is saved as a picture.
            if (modalSamples == 2) saveShot(*modal, "wait_indicator");
            // Neither closing nor Escape ends the wait.
            modal->close();
            // The next ticks must still find the indicator, which the equal sample counts prove.
            QTest::keyClick(modal, Qt::Key_Escape);
        });
        timer.start(200);
    }
};
} // namespace

class TestProgramRunner : public QObject {
    Q_OBJECT
private slots:
    void waitsBehindAModalIndicatorUntilTheProgramEnds() {
        QWidget window;
        window.show();
        WaitWatcher watcher;
        const StartProgramResult result = startProgram("/bin/sh", "-c \"sleep 2\"", false);
        QVERIFY(result.started);
        QVERIFY(result.finished);
        QVERIFY(!isRunning(result.pid));
        // The event loop went on (timers, painting) and the indicator blocked the rest.
        QVERIFY(watcher.samples >= 5);
        QCOMPARE(watcher.modalSamples, watcher.samples);
        // The first sample falls within the first second, and with no limit passed the label names
        // 150 s.
        QCOMPARE(watcher.elapsedTexts.first(), QString("0 s of at most 150 s"));
        QVERIFY(watcher.elapsedTexts.last() != watcher.elapsedTexts.first());
        QVERIFY(!QApplication::activeModalWidget());
        QVERIFY(!window.findChild<QWidget*>("WaitIndicator"));
    }

    void leavesTheProgramRunningAtTheLimit() {
        WaitWatcher watcher;
        // exec makes sleep replace the shell, so result.pid is the sleeping program itself and the
        // SIGKILL below ends it with no child left behind.
        const StartProgramResult result =
            startProgram("/bin/sh", "-c \"exec sleep 60\"", true, std::chrono::milliseconds(1000));
        QVERIFY(result.started);
        QVERIFY(!result.finished);
        QVERIFY(watcher.modalSamples > 0);
        QVERIFY(!QApplication::activeModalWidget());
        QTest::qWait(200);
        QVERIFY(isRunning(result.pid));
        ::kill(pid_t(result.pid), SIGKILL);
        // QTRY_COMPARE polls until programsRunningOnTheirOwn drops to 0 once the killed process is
        // gone.
        QTRY_COMPARE(programsRunningOnTheirOwn(), 0);
    }

    void aProgramThatCannotStartShowsNothing() {
        WaitWatcher watcher;
        const StartProgramResult result = startProgram("/no/such/updater", "", false);
        QVERIFY(!result.started);
        // A failed start never puts up the indicator, not even for one sample.
        QCOMPARE(watcher.modalSamples, 0);
        QVERIFY(!QApplication::activeModalWidget());
    }
};

QTEST_MAIN(TestProgramRunner)
#include "test_program_runner.moc"
