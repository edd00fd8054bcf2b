// The monitor and send under traffic meant to exhaust their memory, each case one whole run
// of the command-line tool whose peak resident memory (wait4) is reported:
// - `monitor --csv` while 3,000 and 6,000 messages on 65 KB topics pass an ordinary
//   mosquitto on 127.0.0.1;
// - a hostile broker of the test's own: 20,000 QoS 2 messages of 20 KB never completed;
//   one message of 100 MB to `monitor`; an unsolicited message of 200 MB to `send`.
// Target: under 200 MiB in every case.

#include "child_run.h"
#include "support/fake_broker.h"
#include "support/mosquitto_broker.h"
#include "support/mqtt_clients.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>
#include <vector>

namespace {

// The command-line tool alone (wait4 gives its own peak), its output thrown away.
ChildRun runCli(const QStringList& args) {
    std::vector<QByteArray> encoded;
    for (const QString& a : args)
        encoded.push_back(QFile::encodeName(a));
    return runChild(QByteArray(QS_CLI_PATH), encoded);
}

QTemporaryDir& scratch() {
    static QTemporaryDir dir;
    return dir;
}

TopicTable oneRule(int qos) {
    TopicTable t;
    PublishRule r = monitoredPublishRule(QStringLiteral("plant/h/temp"), QStringLiteral("Int"), {},
                                         QStringLiteral("t"));
    r.qos = QString::number(qos);
    t.publish.append(r);
    t.subscribe.append(monitoredSubscribeRule(
        QStringLiteral("plant/h/set"), QStringLiteral("$VALUE$"), 1, false, QStringLiteral("s")));
    return t;
}

void report(benchmark::State& state, const ChildRun& run) {
    state.counters["peak_MiB"] = run.peakMiB;
    state.counters["exit"] = WIFEXITED(run.status) ? WEXITSTATUS(run.status) : -1;
}

// Long topics through mosquitto, the monitor writing --csv.
void BM_LongTopicsWithCsv(benchmark::State& state) {
    const int messages = int(state.range(0));
    MosquittoBroker broker;
    if (!broker.start()) return state.SkipWithError("mosquitto does not start");
    const QString dir = writeMonitorConfiguration(
        scratch().path(), QStringLiteral("long-%1").arg(messages), broker.plainPort, oneRule(0));
    const QString topic = QStringLiteral("plant/h/") + QString(65000, u'x');
    const QByteArray lines = QByteArray("1\n").repeated(messages);
    for (auto _ : state) {
        ChildRun run;
        QThread publisher;
        QObject::connect(&publisher, &QThread::started, [&] {
            QThread::msleep(1500); // the monitor has subscribed by then
            publishLines(broker.plainPort, topic, lines);
        });
        publisher.start();
        const QString csv = QDir(scratch().path()).filePath(QStringLiteral("long.csv"));
        run = runCli({QStringLiteral("monitor"), dir, QStringLiteral("--duration"),
                      QStringLiteral("%1").arg(8 + messages / 500), QStringLiteral("--csv"), csv});
        publisher.quit();
        publisher.wait();
        report(state, run);
        // The messages the monitor received (the records of the CSV file, its header aside).
        QFile written(csv);
        state.counters["received"] =
            written.open(QIODevice::ReadOnly) ? double(written.readAll().count("\r\n") - 1) : -1;
    }
}
BENCHMARK(BM_LongTopicsWithCsv)->Arg(3000)->Arg(6000)->Iterations(1)->Unit(benchmark::kSecond);

// Runs the tool against a hostile broker serving `script`.
ChildRun againstFakeBroker(const FakeBroker::Script& script, const QString& name, int qos,
                           const QStringList& command) {
    FakeBroker fake({script});
    if (!fake.start()) return {};
    const QString dir =
        writeMonitorConfiguration(scratch().path(), name, fake.port(), oneRule(qos));
    QStringList args = command;
    args.insert(1, dir);
    return runCli(args);
}

void BM_Qos2NeverCompleted(benchmark::State& state) {
    const int messages = int(state.range(0));
    const QByteArray payload(20 * 1024, '7');
    for (auto _ : state) {
        const ChildRun run = againstFakeBroker(
            [&](FakeBrokerConnection& c) {
                if (!c.acceptClient()) return;
                for (int i = 0; i < messages; ++i)
                    if (!c.send(FakeBrokerConnection::publishPacket("plant/h/temp", payload, 2,
                                                                    quint16(i % 65535 + 1))))
                        return;
                QThread::sleep(3); // no PUBREL ever
            },
            QStringLiteral("qos2"), 2,
            {QStringLiteral("monitor"), QStringLiteral("--duration"), QStringLiteral("15")});
        report(state, run);
    }
}
BENCHMARK(BM_Qos2NeverCompleted)->Arg(20000)->Iterations(1)->Unit(benchmark::kSecond);

void BM_OneHugeMessageToMonitor(benchmark::State& state) {
    const qint64 size = state.range(0) * 1024 * 1024;
    for (auto _ : state) {
        const ChildRun run = againstFakeBroker(
            [&](FakeBrokerConnection& c) {
                if (!c.acceptClient()) return;
                const QByteArray header = FakeBrokerConnection::fixedHeader(0x30, 2 + 12 + size);
                c.send(header + QByteArray("\x00\x0c", 2) + "plant/h/temp");
                const QByteArray chunk(1024 * 1024, '9');
                for (qint64 sent = 0; sent < size; sent += chunk.size())
                    if (!c.send(chunk)) return;
                quint8 type = 0;
                QByteArray body;
                while (c.readPacket(type, body, 30000) && type != 0xE0) {
                }
            },
            QStringLiteral("huge"), 0,
            {QStringLiteral("monitor"), QStringLiteral("--duration"), QStringLiteral("12")});
        report(state, run);
    }
}
BENCHMARK(BM_OneHugeMessageToMonitor)->Arg(100)->Iterations(1)->Unit(benchmark::kSecond);

void BM_UnsolicitedHugeMessageToSend(benchmark::State& state) {
    const qint64 size = state.range(0) * 1024 * 1024;
    for (auto _ : state) {
        const ChildRun run = againstFakeBroker(
            [&](FakeBrokerConnection& c) {
                quint8 type = 0;
                QByteArray body;
                if (!c.readPacket(type, body) || !c.send(QByteArray("\x20\x02\x00\x00", 4))) return;
                const QByteArray header = FakeBrokerConnection::fixedHeader(0x30, 2 + 7 + size);
                c.send(header + QByteArray("\x00\x07", 2) + "unasked");
                const QByteArray chunk(1024 * 1024, '9');
                for (qint64 sent = 0; sent < size; sent += chunk.size())
                    if (!c.send(chunk)) return;
                // The test value's PUBLISH (QoS 1), acknowledged.
                while (c.readPacket(type, body) && (type & 0xF0) != 0x30) {
                }
                if ((type & 0xF0) == 0x30 && body.size() >= 2) {
                    const int topicLength = (quint8(body[0]) << 8) | quint8(body[1]);
                    c.send(QByteArray("\x40\x02", 2) + body.mid(2 + topicLength, 2));
                }
                QThread::sleep(1);
            },
            QStringLiteral("send"), 0,
            {QStringLiteral("send"), QStringLiteral("1"), QStringLiteral("5"),
             QStringLiteral("--yes")});
        report(state, run);
    }
}
BENCHMARK(BM_UnsolicitedHugeMessageToSend)->Arg(200)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

BENCHMARK_MAIN();
