// Runs on several threads whose results come in order: the order, what a run throws, and an
// early stop that leaves no thread behind, and a stop that still gives what was begun.
#include "common/ordered_parallel_runs.h"

#include <QTest>

#include <atomic>
#include <stdexcept>
#include <thread>

class TestOrderedParallelRuns : public QObject {
    Q_OBJECT

private slots:
    void resultsComeInOrder_data() {
        QTest::addColumn<int>("threads");
        QTest::newRow("on the caller's thread") << 1;
        QTest::newRow("two threads") << 2;
        QTest::newRow("more threads than cores") << 7;
    }
    void resultsComeInOrder() {
        QFETCH(int, threads);
        std::atomic<int> running = 0;
        std::atomic<int> mostAtOnce = 0;
        OrderedParallelRuns<int> runs(500, threads, [&](int i) {
            const int now = ++running;
            mostAtOnce = std::max(mostAtOnce.load(), now);
            // Later runs finish sooner, so that results come out of order.
            if (i % 7 == 0) std::this_thread::yield();
            --running;
            return i * i;
        });
        for (int i = 0; i < 500; ++i) {
            const std::optional<int> result = runs.next();
            QVERIFY(result);
            QCOMPARE(*result, i * i);
        }
        QVERIFY(!runs.next());
        QVERIFY(mostAtOnce <= threads);
    }

    // What run 5 threw comes out of the sixth next(), after the five before it.
    void aThrownRunIsThrownInItsTurn() {
        OrderedParallelRuns<int> runs(20, 3, [](int i) {
            if (i == 5) throw std::runtime_error("run 5");
            return i;
        });
        for (int i = 0; i < 5; ++i)
            QCOMPARE(runs.next().value(), i);
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, runs.next());
        QCOMPARE(runs.next().value(), 6);
    }

    // A reader that stops early: the destructor lets the runs going finish and starts none.
    void stoppingEarlyStartsNoMoreRuns() {
        std::atomic<int> started = 0;
        {
            OrderedParallelRuns<int> runs(10000, 2, [&](int i) {
                ++started;
                return i;
            });
            QCOMPARE(runs.next().value(), 0);
        }
        QVERIFY(started < 100);
    }

    // stop() (a series cancelled): no run begins after it, and every run begun is still given,
    // in order, so that nothing done goes unreported.
    void stopGivesEveryRunBegunAndNoOther_data() {
        QTest::addColumn<int>("threads");
        QTest::newRow("on the caller's thread") << 1;
        QTest::newRow("three threads") << 3;
    }
    void stopGivesEveryRunBegunAndNoOther() {
        QFETCH(int, threads);
        std::atomic<int> begun = 0;
        OrderedParallelRuns<int> runs(10000, threads, [&](int i) {
            ++begun;
            return i;
        });
        QCOMPARE(runs.next().value(), 0);
        runs.stop();
        int given = 1;
        while (const std::optional<int> result = runs.next())
            QCOMPARE(*result, given++);
        QCOMPARE(given, begun.load());
        QVERIFY(begun < 100);
        QVERIFY(!runs.next());
    }
};

QTEST_GUILESS_MAIN(TestOrderedParallelRuns)
#include "test_ordered_parallel_runs.moc"
