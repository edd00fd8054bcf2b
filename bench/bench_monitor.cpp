// The live monitor under load: 2,048 rules (1,024 publish, 1,024 subscribe, all watched) and
// 5,000 messages per second for 60 s from a publisher on this computer, through a mosquitto
// the benchmark starts on 127.0.0.1. Reports the longest wait of the GUI's event loop (a 5 ms
// timer's lateness; target: under 50 ms), the resident memory every 5 s (target: flat after
// the first seconds), the CPU time over the run (target: under one core) and the messages
// received. MONITOR_BENCH_SECONDS shortens the run; QS_SHOTS=folder saves a picture of the
// window with its plot at the end (and of the screen under X); MONITOR_BENCH_NO_PLOT runs
// without plotted rules; MONITOR_BENCH_STORE_ONLY feeds 3 million messages to the store
// alone and prints its resident memory as the value rings fill.

#include "broker/mqtt_session.h"
#include "monitor/monitor_configuration.h"
#include "params/comm_params_file.h"
#include "topics/topic_table.h"
#include "ui/monitor_window.h"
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

#include <sys/resource.h>
#include <time.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <thread>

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

// Times every event the GUI thread handles: the longest, and what it was.
class TimedApplication : public QApplication {
public:
    using QApplication::QApplication;
    qint64 longestNs = 0;
    QByteArray longestWhat;
    qint64 over50 = 0;
    bool notify(QObject* receiver, QEvent* event) override {
        QElapsedTimer t;
        t.start();
        const int type = event->type();
        const char* what = receiver->metaObject()->className(); // the receiver may go
        const bool result = QApplication::notify(receiver, event);
        const qint64 ns = t.nsecsElapsed();
        if (ns > 50000000) ++over50;
        if (ns > longestNs && depth_ == 0) {
            longestNs = ns;
            longestWhat = QByteArray(what) + " event " + QByteArray::number(type);
        }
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
    saveCommParams(ProjectFiles::of(dir).parGen, p);
    saveTopicTable(t, ProjectFiles::of(dir).mqttSetTopic);
    return dir;
}

// Publishes MessagesPerSecond messages a second, round the 2,048 topics, on a schedule of
// its own (1 ms slices), until stopped.
double threadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

void publish(quint16 port, const std::atomic<bool>& stop, std::atomic<qint64>& sent,
             std::atomic<double>& cpu) {
    struct CpuNote {
        std::atomic<double>& cpu;
        ~CpuNote() { cpu = threadCpuSeconds(); }
    } note{cpu};
    MqttSession session;
    MqttConnectSettings s;
    s.host = QStringLiteral("127.0.0.1");
    s.port = port;
    s.clientId = QStringLiteral("bench-publisher");
    const auto far = StepWait::Clock::now() + std::chrono::hours(1);
    if (session.connect(s, StepWait(5000, far, nullptr)) != MqttSession::Wait::Answered) {
        std::fprintf(stderr, "publisher: %s\n", qPrintable(session.error()));
        return;
    }
    QList<QString> topics;
    for (int i = 0; i < RulesPerList; ++i) {
        topics.append(topicOf("out", i));
        topics.append(topicOf("in", i));
    }
    const auto start = std::chrono::steady_clock::now();
    qint64 n = 0;
    while (!stop) {
        const double elapsed =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const qint64 due = qint64(elapsed * MessagesPerSecond);
        for (; n < due && !stop; ++n) {
            const int i = int(n % topics.size());
            const QByteArray payload =
                i % 2 == 0 ? QByteArray("{\"value\":") +
                                 QByteArray::number(std::sin(n / 500.0) * 100 + i, 'f', 3) +
                                 ",\"ts\":\"" + QByteArray::number(n) + "\"}"
                           : QByteArray::number(n % 1000);
            if (session.publish(topics[i], payload, false, StepWait(5000, far, nullptr)) !=
                MqttSession::Wait::Answered)
                return;
        }
        sent = n;
        session.service(1);
    }
    session.disconnect(StepWait(2000, far, nullptr));
}

} // namespace

int main(int argc, char** argv) {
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

    std::atomic<bool> stop = false;
    std::atomic<qint64> sent = 0;
    std::atomic<double> publisherCpu = 0;
    std::thread publisher([&] { publish(port, stop, sent, publisherCpu); });

    // The event loop's waits: a 5 ms timer and how late each tick comes.
    QElapsedTimer clock;
    clock.start();
    qint64 lastTick = 0, longestWait = 0, ticks = 0;
    QTimer probe;
    probe.setTimerType(Qt::PreciseTimer);
    probe.setInterval(5);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed() / 1000;
        if (lastTick > 0 && now - lastTick > longestWait) longestWait = now - lastTick;
        lastTick = now;
        ++ticks;
    });
    probe.start();
    app.longestNs = 0;
    app.over50 = 0;
    const double cpuStart = cpuSeconds();
    std::printf("bench_monitor: %d rules, %d messages/s for %d s\n", 2 * RulesPerList,
                MessagesPerSecond, seconds);
    std::printf("  t (s)   sent   received   RSS (MiB)   longest event wait so far (ms)\n");
    for (int t = 5; t <= seconds; t += 5) {
        QTimer::singleShot(5000, &app, [&] { app.exit(); });
        app.exec();
        const MonitorSnapshot snap = window.store().snapshot(0);
        qint64 received = snap.unmatchedCount;
        for (const RuleStats& s : snap.rules)
            received += s.count;
        std::printf("  %5d %7lld %10lld %11.1f %12.1f\n", t, qlonglong(sent.load()),
                    qlonglong(received), residentKiB() / 1024.0, longestWait / 1000.0);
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
    // What one refresh costs, with the plot and without it.
    auto refreshMs = [&] {
        QElapsedTimer t;
        t.start();
        for (int i = 0; i < 20; ++i)
            window.refresh();
        return t.nsecsElapsed() / 20 / 1e6;
    };
    const double withPlot = refreshMs();
    selection->clearSelection();
    app.processEvents();
    const double withoutPlot = refreshMs();
    std::printf("  one refresh: %.1f ms with 4 rules plotted, %.1f ms without\n", withPlot,
                withoutPlot);
    stop = true;
    publisher.join();
    // The publisher stands for the plant: its thread's time is not the monitor's.
    const double cpu = cpuSeconds() - cpuStart - publisherCpu;
    window.disconnectBroker();
    std::printf("  longest GUI event wait: %.1f ms (target under 50 ms); %lld timer ticks\n",
                longestWait / 1000.0, qlonglong(ticks));
    std::printf("  longest single event: %.1f ms (%s); events over 50 ms: %lld\n",
                app.longestNs / 1e6, app.longestWhat.constData(), qlonglong(app.over50));
    std::printf("  CPU of the monitor (the publisher's thread left out): %.1f s in %.1f s = "
                "%.2f cores (target under 1)\n",
                cpu, wall, cpu / wall);
    broker.terminate();
    broker.waitForFinished(3000);
    return 0;
}
