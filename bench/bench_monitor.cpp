// The live monitor under load: 2,048 rules (1,024 publish, 1,024 subscribe, all watched) and
// 5,000 messages per second for 60 s from a publisher on this computer, through a mosquitto
// the benchmark starts on 127.0.0.1. The publisher is a process of its own (this program run
// with --publish), so the CPU time measured here is the monitor's alone: its GUI thread, its
// receiving thread and Qt's helpers. Reports the longest wait of the GUI's event loop (a 5 ms
// timer's lateness; target: under 50 ms), the longest single event in wall time and in the
// GUI thread's CPU time (the second does not depend on the machine's other load), the
// resident memory every 5 s (target: flat after the first seconds), the CPU time over the
// run (target: under one core) and the messages received. MONITOR_BENCH_SECONDS shortens the
// run; QS_SHOTS=folder saves a picture of the window with its plot at the end (and of the
// screen under X); MONITOR_BENCH_NO_PLOT runs without plotted rules;
// MONITOR_BENCH_STORE_ONLY feeds 3 million messages to the store alone and prints its
// resident memory as the value rings fill.

#include "broker/mqtt_session.h"
#include "monitor/monitor_configuration.h"
#include "params/comm_params_file.h"
#include "topics/topic_table.h"
#include "ui/monitor/monitor_window.h"
#include "ui/user_dialogs.h"
#include "workspace/workspace.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QItemSelectionModel>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QTableView>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <fcntl.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int RulesPerList = 1024;
constexpr int MessagesPerSecond = 5000;

class QuietDialogs : public UserDialogs {
public:
    void showError(const QString& text) override {
        std::fprintf(stderr, "error: %s\n", qPrintable(text));
    }
    void showWarning(const QString&) override {}
    void showInformation(const QString&) override {}
    bool askYesNo(const QString&) override { return false; }
    Answer askYesNoCancel(const QString&) override { return Answer::No; }
    QString pickOpenFile(const QString&, const QString&, const QString&) override { return {}; }
    QString pickSaveFile(const QString&, const QString&, const QString&) override { return {}; }
};

// The time the calling thread has spent ready to run but waiting for a CPU, in
// microseconds (Linux's schedstat); 0 where it cannot be read.
qint64 runQueueDelayUs() {
    static const int fd = ::open("/proc/thread-self/schedstat", O_RDONLY);
    char text[96] = {};
    if (fd < 0 || ::pread(fd, text, sizeof text - 1, 0) <= 0) return 0;
    unsigned long long onCpu = 0, waiting = 0;
    if (std::sscanf(text, "%llu %llu", &onCpu, &waiting) != 2) return 0;
    return qint64(waiting / 1000);
}

// The time this virtual machine's processors were held back by its host (the "steal" of
// /proc/stat, summed over the processors), in milliseconds; 0 where it cannot be read.
qint64 stolenMs() {
    static const int fd = ::open("/proc/stat", O_RDONLY);
    char text[256] = {};
    if (fd < 0 || ::pread(fd, text, sizeof text - 1, 0) <= 0) return 0;
    unsigned long long v[8] = {};
    if (std::sscanf(text, "cpu %llu %llu %llu %llu %llu %llu %llu %llu", &v[0], &v[1], &v[2], &v[3],
                    &v[4], &v[5], &v[6], &v[7]) != 8)
        return 0;
    return qint64(v[7] * 1000 / std::max(1L, sysconf(_SC_CLK_TCK)));
}

double threadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// Times every event the GUI thread handles (the outermost ones: an event handled inside
// another counts to it): the longest in wall time and in the thread's CPU time, and what
// they were.
class TimedApplication : public QApplication {
public:
    using QApplication::QApplication;
    struct Longest {
        double ms = 0;
        QByteArray what;
        void note(double value, const char* receiver, int type) {
            if (value <= ms) return;
            ms = value;
            what = QByteArray(receiver) + " event " + QByteArray::number(type);
        }
    };
    Longest wall, cpu;
    // The wall time of the events handled since the probe last read it: the GUI thread's own
    // share of a wait.
    double eventMsSinceTick = 0;
    qint64 over50 = 0;
    qint64 cpuOver5 = 0, cpuOver10 = 0;
    bool notify(QObject* receiver, QEvent* event) override {
        if (depth_ > 0) return QApplication::notify(receiver, event);
        QElapsedTimer t;
        t.start();
        const double cpuStart = threadCpuSeconds();
        const int type = event->type();
        const char* what = receiver->metaObject()->className(); // the receiver may go
        ++depth_;
        const bool result = QApplication::notify(receiver, event);
        --depth_;
        const double ms = t.nsecsElapsed() / 1e6;
        if (ms > 50) ++over50;
        const double cpuMs = (threadCpuSeconds() - cpuStart) * 1000;
        eventMsSinceTick += ms;
        wall.note(ms, what, type);
        cpu.note(cpuMs, what, type);
        if (cpuMs > 5) ++cpuOver5;
        if (cpuMs > 10) ++cpuOver10;
        return result;
    }

private:
    int depth_ = 0;
};

quint16 freePort() {
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    return s.serverPort();
}

long residentKiB() {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

double cpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

QString topicOf(const char* kind, int i) {
    return QStringLiteral("plant/line%1/%2/%3")
        .arg(i % 16)
        .arg(QLatin1String(kind))
        .arg(i, 4, 10, QLatin1Char('0'));
}

QString writeConfiguration(const QString& folder, quint16 port) {
    const QString dir = QDir(folder).filePath(QStringLiteral("bench"));
    QDir().mkpath(dir);
    CommParams p;
    p.setValue(QStringLiteral("MQTT_Server_URL"), QStringLiteral("127.0.0.1"));
    p.setValue(QStringLiteral("MQTT_Server_Port"), QString::number(port));
    p.setValue(QStringLiteral("MQTT_Client_ID"), QStringLiteral("bench"));
    TopicTable t;
    for (int i = 0; i < RulesPerList; ++i) {
        PublishRule r;
        r.topic = topicOf("out", i);
        r.qos = QStringLiteral("0");
        r.retained = QStringLiteral("N");
        r.dataType = QStringLiteral("Float");
        r.dimension = QStringLiteral("4");
        r.position = QString::number(i % 60 * 4);
        r.templateText = QStringLiteral("{\"value\":$VALUE$,\"ts\":\"$TS$\"}");
        r.mnemonic = QStringLiteral("Signal %1").arg(i);
        t.publish.append(r);
        SubscribeRule s;
        s.topic = topicOf("in", i);
        s.qos = QStringLiteral("0");
        s.dataType = QStringLiteral("Int");
        s.dimension = QStringLiteral("2");
        s.position = QString::number(i % 120 * 2);
        s.templateText = QStringLiteral("$VALUE$");
        s.mnemonic = QStringLiteral("Command %1").arg(i);
        t.subscribe.append(s);
    }
    saveCommParams(ConfigurationFiles::of(dir).parGen, p);
    saveTopicTable(t, ConfigurationFiles::of(dir).mqttSetTopic);
    return dir;
}

// Publishes MessagesPerSecond messages a second, round the 2,048 topics, on a schedule of
// its own (1 ms slices), for `seconds`; prints the count sent every 100 ms.
int publish(quint16 port, int seconds) {
    MqttSession session;
    MqttConnectSettings s;
    s.host = QStringLiteral("127.0.0.1");
    s.port = port;
    s.clientId = QStringLiteral("bench-publisher");
    // With no keep-alive libmosquitto's loop never sleeps: the publisher would spin a core
    // of this computer away from the monitor it stands beside.
    s.keepAliveSeconds = 60;
    const auto far = StepWait::Clock::now() + std::chrono::hours(1);
    if (session.connect(s, StepWait(5000, far, nullptr)) != MqttSession::Wait::Answered) {
        std::fprintf(stderr, "publisher: %s\n", qPrintable(session.error()));
        return 1;
    }
    QList<QString> topics;
    for (int i = 0; i < RulesPerList; ++i) {
        topics.append(topicOf("out", i));
        topics.append(topicOf("in", i));
    }
    const auto start = std::chrono::steady_clock::now();
    qint64 n = 0;
    double lastNote = 0;
    for (;;) {
        const double elapsed =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (elapsed > seconds) break;
        const qint64 due = qint64(elapsed * MessagesPerSecond);
        for (; n < due; ++n) {
            const int i = int(n % topics.size());
            const QByteArray payload =
                i % 2 == 0 ? QByteArray("{\"value\":") +
                                 QByteArray::number(std::sin(n / 500.0) * 100 + i, 'f', 3) +
                                 ",\"ts\":\"" + QByteArray::number(n) + "\"}"
                           : QByteArray::number(n % 1000);
            if (session.publish(topics[i], payload, false, StepWait(5000, far, nullptr)) !=
                MqttSession::Wait::Answered)
                return 1;
        }
        if (elapsed - lastNote >= 0.1) {
            std::printf("%lld\n", qlonglong(n));
            std::fflush(stdout);
            lastNote = elapsed;
        }
        session.service(1);
    }
    session.disconnect(StepWait(2000, far, nullptr));
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    // The publisher's own process: bench_monitor --publish PORT SECONDS.
    if (argc == 4 && std::strcmp(argv[1], "--publish") == 0)
        return publish(quint16(std::atoi(argv[2])), std::atoi(argv[3]));
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TimedApplication app(argc, argv);
    const QString mosquitto = QStandardPaths::findExecutable(
        QStringLiteral("mosquitto"), {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/bin")});
    if (mosquitto.isEmpty()) {
        std::printf("bench_monitor: skipped, mosquitto is not installed\n");
        return 0;
    }
    const int seconds = qEnvironmentVariableIsSet("MONITOR_BENCH_SECONDS")
                            ? qEnvironmentVariableIntValue("MONITOR_BENCH_SECONDS")
                            : 60;
    QTemporaryDir dir;
    const quint16 port = freePort();
    if (qEnvironmentVariableIsSet("MONITOR_BENCH_STORE_ONLY")) {
        // The store alone, fed as fast as it takes messages: its share of the memory.
        TextTable t;
        t.loadDefaults();
        MonitorStore store(
            monitorRules(loadMonitorConfiguration(writeConfiguration(dir.path(), port)).topics),
            true, t);
        QList<QString> topics;
        for (int i = 0; i < RulesPerList; ++i) {
            topics.append(topicOf("out", i));
            topics.append(topicOf("in", i));
        }
        for (qint64 n = 0; n < 3000000; ++n) {
            const int i = int(n % topics.size());
            const QByteArray payload = i % 2 == 0 ? QByteArray("{\"value\":") +
                                                        QByteArray::number(n % 977) + ",\"ts\":\"" +
                                                        QByteArray::number(n) + "\"}"
                                                  : QByteArray::number(n % 1000);
            store.record(store.decode(topics[i], payload, false, n / 5));
            if (n % 300000 == 0) {
                store.snapshot(n / 5);
                std::printf("%lld messages: %.1f MiB\n", qlonglong(n), residentKiB() / 1024.0);
            }
        }
        return 0;
    }
    const QString conf = dir.filePath(QStringLiteral("mosquitto.conf"));
    QFile f(conf);
    f.open(QIODevice::WriteOnly);
    f.write(QStringLiteral("listener %1 127.0.0.1\nallow_anonymous true\n"
                           "max_queued_messages 0\n")
                .arg(port)
                .toUtf8());
    f.close();
    QProcess broker;
    broker.start(mosquitto, {QStringLiteral("-c"), conf});
    broker.waitForStarted();
    QThread::msleep(500);

    TextTable texts;
    texts.loadDefaults();
    QuietDialogs dialogs;
    MonitorWindow window(loadMonitorConfiguration(writeConfiguration(dir.path(), port)), texts,
                         dialogs);
    window.resize(1400, 900);
    window.show();
    QCheckBox* watch = window.watchSubscribeRules();
    watch->setChecked(true);
    window.connectBroker();
    QElapsedTimer waited;
    waited.start();
    while (!window.isConnected() && waited.elapsed() < 10000)
        app.processEvents(QEventLoop::AllEvents, 50);
    if (!window.isConnected()) {
        std::printf("bench_monitor: the monitor did not connect\n");
        return 1;
    }
    // Four publish rules plotted, one of them current (its bytes marked).
    QItemSelectionModel* selection = window.rulesView()->selectionModel();
    // MONITOR_BENCH_NO_PLOT leaves them out, to tell the plot's share.
    const QList<int> plotted =
        qEnvironmentVariableIsSet("MONITOR_BENCH_NO_PLOT") ? QList<int>{} : QList<int>{0, 2, 4, 6};
    for (int row : plotted)
        selection->select(window.rulesView()->model()->index(row, 0),
                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
    selection->setCurrentIndex(window.rulesView()->model()->index(0, 0),
                               QItemSelectionModel::NoUpdate);

    qint64 sent = 0;
    QProcess publisher;
    QObject::connect(&publisher, &QProcess::readyReadStandardOutput, [&] {
        while (publisher.canReadLine()) {
            bool ok = false;
            const qint64 n = publisher.readLine().trimmed().toLongLong(&ok);
            if (ok) sent = n;
        }
    });
    publisher.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    publisher.start(
        QCoreApplication::applicationFilePath(),
        {QStringLiteral("--publish"), QString::number(port), QString::number(seconds + 5)});
    publisher.waitForStarted();

    // The event loop's waits: a 5 ms timer and how late each tick comes.
    QElapsedTimer clock;
    clock.start();
    qint64 lastTick = 0, longestWait = 0, ticks = 0, waitsOver50 = 0;
    // Of each wait, the time the GUI thread was ready but waited for a CPU (the kernel's
    // run-queue delay): what the machine's other load adds.
    qint64 lastQueued = runQueueDelayUs(), longestWaitQueued = 0, queuedTotal = 0;
    // Of the longest wait, the time spent in the GUI's own events; and the most the GUI's own
    // events filled between two ticks (the program's part of any wait, whatever the machine
    // did beside it).
    double longestWaitInEvents = 0, longestOwnShare = 0;
    qint64 lastStolen = stolenMs(), longestWaitStolen = 0;
    const qint64 stolenAtStart = lastStolen;
    QTimer probe;
    probe.setTimerType(Qt::PreciseTimer);
    probe.setInterval(5);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed() / 1000;
        const qint64 queued = runQueueDelayUs();
        const qint64 stolen = stolenMs();
        if (lastTick > 0 && now - lastTick > longestWait) {
            longestWait = now - lastTick;
            longestWaitQueued = queued - lastQueued;
            longestWaitInEvents = app.eventMsSinceTick;
            longestWaitStolen = stolen - lastStolen;
        }
        if (lastTick > 0) longestOwnShare = std::max(longestOwnShare, app.eventMsSinceTick);
        app.eventMsSinceTick = 0;
        if (lastTick > 0 && now - lastTick > 50000) ++waitsOver50;
        if (lastTick > 0) queuedTotal += queued - lastQueued;
        lastTick = now;
        lastQueued = queued;
        lastStolen = stolen;
        ++ticks;
    });
    probe.start();
    app.wall = {};
    app.eventMsSinceTick = 0;
    app.cpu = {};
    app.over50 = 0;
    app.cpuOver5 = app.cpuOver10 = 0;
    const double cpuStart = cpuSeconds();
    const double guiCpuStart = threadCpuSeconds();
    std::printf("bench_monitor: %d rules, %d messages/s for %d s\n", 2 * RulesPerList,
                MessagesPerSecond, seconds);
    std::printf("  t (s)   sent   received   RSS (MiB)   longest event wait so far (ms)\n");
    long rssAt10 = 0, rssAtEnd = 0;
    for (int t = 5; t <= seconds; t += 5) {
        QTimer::singleShot(5000, &app, [&] { app.exit(); });
        app.exec();
        // Read as the window's timer reads: never waiting for the receiving thread.
        MonitorSnapshot snap;
        while (!window.store().trySnapshot(0, {}, snap))
            app.processEvents();
        qint64 received = snap.unmatchedCount;
        for (const RuleStats& s : snap.rules)
            received += s.count;
        if (t == 10) rssAt10 = residentKiB();
        rssAtEnd = residentKiB();
        std::printf("  %5d %7lld %10lld %11.1f %12.1f\n", t, qlonglong(sent), qlonglong(received),
                    residentKiB() / 1024.0, longestWait / 1000.0);
        std::fflush(stdout);
    }
    const double wall = clock.nsecsElapsed() / 1e9;
    if (!qEnvironmentVariableIsEmpty("QS_SHOTS")) {
        const QString path =
            QDir(qEnvironmentVariable("QS_SHOTS")).filePath(QStringLiteral("monitor_window.png"));
        window.grab().save(path);
        std::printf("  picture: %s\n", qPrintable(path));
        // On a real display also the screen, as the window manager shows the window.
        if (QGuiApplication::platformName() == QLatin1String("xcb")) {
            const QString screen = QDir(qEnvironmentVariable("QS_SHOTS"))
                                       .filePath(QStringLiteral("monitor_screen.png"));
            QGuiApplication::primaryScreen()->grabWindow(0).save(screen);
            std::printf("  screen: %s\n", qPrintable(screen));
        }
    }
    const double cpu = cpuSeconds() - cpuStart;
    const double guiCpu = threadCpuSeconds() - guiCpuStart;
    // What one refresh and a redraw of the whole window cost the GUI thread while messages
    // still arrive (CPU time, which the machine's other load hardly changes).
    double redrawSum = 0, redrawWorst = 0;
    constexpr int Redraws = 20;
    for (int i = 0; i < Redraws; ++i) {
        QTimer::singleShot(50, &app, [&] { app.exit(); });
        app.exec();
        const double start = threadCpuSeconds();
        window.refresh();
        QCoreApplication::sendPostedEvents();
        window.repaint();
        const double ms = (threadCpuSeconds() - start) * 1000;
        redrawSum += ms;
        redrawWorst = std::max(redrawWorst, ms);
    }
    publisher.waitForFinished(10000);
    window.disconnectBroker();
    std::printf(
        "  longest GUI event wait: %.1f ms (target under 50 ms): %.1f ms of it in the GUI's "
        "own events, %.1f ms ready but waiting for a CPU, the rest off the CPU with its "
        "timer due (the host held this machine's processors back %lld ms meanwhile, "
        "counted in 10 ms steps); %lld of %lld timer ticks came over 50 ms late; the GUI "
        "thread waited %.1f s in all for a CPU; the host held the processors back "
        "%.1f s in all\n",
        longestWait / 1000.0, longestWaitInEvents, longestWaitQueued / 1000.0,
        qlonglong(longestWaitStolen), qlonglong(waitsOver50), qlonglong(ticks), queuedTotal / 1e6,
        (stolenMs() - stolenAtStart) / 1000.0);
    std::printf("  most of a wait filled by the GUI's own events: %.1f ms (what the program "
                "adds to a wait, whatever else the machine does)\n",
                longestOwnShare);
    std::printf("  longest single event: %.1f ms wall (%s), %.1f ms CPU (%s); events over 50 ms "
                "wall: %lld\n",
                app.wall.ms, app.wall.what.constData(), app.cpu.ms, app.cpu.what.constData(),
                qlonglong(app.over50));
    std::printf("  events over 5 ms CPU: %lld, over 10 ms CPU: %lld\n", qlonglong(app.cpuOver5),
                qlonglong(app.cpuOver10));
    std::printf("  one refresh with a redraw of the whole window: %.1f ms CPU on average, %.1f ms "
                "at most (%d times, %lld rules plotted)\n",
                redrawSum / Redraws, redrawWorst, Redraws, qlonglong(plotted.size()));
    if (rssAt10 > 0)
        std::printf("  memory from 10 s to the end of the run: %+.1f MiB\n",
                    (rssAtEnd - rssAt10) / 1024.0);
    std::printf("  CPU of the monitor's process (the publisher runs apart): %.1f s in %.1f s = "
                "%.2f cores (target under 1); its GUI thread %.1f s\n",
                cpu, wall, cpu / wall, guiCpu);
    broker.terminate();
    broker.waitForFinished(3000);
    return 0;
}
