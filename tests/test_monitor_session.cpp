// The monitor's connection against a real mosquitto on 127.0.0.1: known payloads of every
// data type and template form decoded, failures reported, credentials and TLS as the broker
// test takes them, test values sent byte for byte, an idle connection that does not poll,
// and a flood that leaves the store within its bounds.
#include "monitor/monitor_configuration.h"
#include "monitor/monitor_session.h"
#include "params/certificates.h"
#include "support/mosquitto_broker.h"
#include "support/mqtt_clients.h"
#include "texts/text_table.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/resource.h>

#include <chrono>
#include <thread>

namespace {

// A session with its store, and what its callbacks saw.
struct Watch {
    // Declared before session, so it is constructed first and exists when the session's
    // constructor receives it; the tests read every decoded result from here.
    MonitorStore store;
    MonitorSession session;
    // Guards sent and steps, which the session's callbacks append to from the session's own thread
    // while the test thread reads them.
    std::mutex mutex;
    QList<SendResult> sent;
    QList<BrokerStepReport> steps;
    // Atomic so the QTRY loops on the test thread can poll it; the ended callback writes failure
    // before it sets this flag.
    std::atomic<bool> ended = false;
    QString failure;

    // The configuration in dir is loaded twice, once for the store's monitored rules and once for
    // the session. The session is started only after all three callbacks are set, so none of them
    // can fire before it is assigned.
    Watch(const QString& dir, bool subscribeRules, const TextTable& texts,
          MonitorLimits limits = {})
        : store(monitorRules(loadMonitorConfiguration(dir).topics), subscribeRules, texts, limits),
          session(loadMonitorConfiguration(dir), store, texts, 5000) {
        session.callbacks.sent = [this](const SendResult& r) {
            const std::lock_guard lock(mutex);
            sent.append(r);
        };
        session.callbacks.step = [this](const BrokerStepReport& r) {
            const std::lock_guard lock(mutex);
            steps.append(r);
        };
        session.callbacks.ended = [this](const QString& reason) {
            failure = reason;
            ended = true;
        };
        session.start();
    }
    ~Watch() {
        // The callbacks touch the members above: the thread ends first.
        session.stop();
        session.wait();
    }
    // True once any step report is a Subscribe with outcome Ok. Tests wait on it so that nothing
    // is published before the broker holds the subscription.
    bool subscribed() {
        const std::lock_guard lock(mutex);
        for (const BrokerStepReport& r : steps)
            if (r.step == BrokerStep::Subscribe && r.outcome == StepOutcome::Ok) return true;
        return false;
    }
    qsizetype sentCount() {
        const std::lock_guard lock(mutex);
        return sent.size();
    }
    // Rule indexes follow the order in which the rules were appended to the TopicTable, so
    // count(0) is the first rule added.
    qint64 count(int rule) const { return store.snapshot(0).rules[rule].count; }
};

// Sums user and system time for the whole process, so the session's receiving thread is counted as
// well. For example, 1 s 200000 µs of user time plus 0 s 50000 µs of system time gives 1.25.
double processCpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

} // namespace

// One broker is started in initTestCase and shared by every test. Each test writes its
// configuration under its own name inside dir_, so the tests do not overwrite each other's files.
class TestMonitorSession : public QObject {
    Q_OBJECT
    std::unique_ptr<MosquittoBroker> broker_;
    QTemporaryDir dir_;
    TextTable texts_;

    // Writes a configuration that points at the broker's plain port, lets change adjust the
    // communication parameters, and returns the directory that Watch then loads.
    QString configuration(const QString& name, const TopicTable& rules,
                          const std::function<void(CommParams&)>& change = {}) {
        return writeMonitorConfiguration(dir_.path(), name, broker_->plainPort, rules, change);
    }

private slots:
    void initTestCase() {
        QString reason;
        // A machine without the broker or the command-line clients skips the whole test case
        // instead of failing it.
        if (!MosquittoBroker::available(&reason)) QSKIP(qPrintable(reason));
        if (!mqttClientsInstalled()) QSKIP("mosquitto_pub and mosquitto_sub are not installed");
        texts_.loadDefaults();
        broker_ = std::make_unique<MosquittoBroker>();
        QVERIFY2(broker_->start(), qPrintable(broker_->error()));
    }

    void knownPayloadsDecode() {
        // Retained messages reach the monitor as it subscribes: no waiting for it to be ready.
        struct Case {
            const char* topic;
            const char* type;
            const char* tmpl;
            QByteArray payload;
            DecodeStatus status;
            QString shown;
        };
        // For a Value status, shown is the expected decoded value; for any other status it is the
        // expected reason text from the table. The big case has 70000 bytes, which is above the
        // limit that its reason formats as 64.
        const QList<Case> cases = {
            {"plant/k/int", "Int", "", "1234", DecodeStatus::Value, "1234"},
            {"plant/k/sint", "SInt", "{\"v\":$VALUE$}", "{\"v\":-7}", DecodeStatus::Value, "-7"},
            {"plant/k/float", "Float", "$TS$;t=$VALUE$", "10:00;t=21.25", DecodeStatus::Value,
             "21.25"},
            {"plant/k/string", "String", "<$VALUE$>", "<on line>", DecodeStatus::Value, "on line"},
            {"plant/k/b64", "Base64", "$VALUE$", "3q2+7w==", DecodeStatus::Value, "DE AD BE EF"},
            {"plant/k/mismatch", "Int", "{\"v\":$VALUE$}", "[1]", DecodeStatus::NoMatch,
             texts_.text(1500).arg(QStringLiteral("{\"v\":"))},
            {"plant/k/unreadable", "Float", "$VALUE$", "warm", DecodeStatus::Unreadable,
             texts_.text(1505).arg(QStringLiteral("warm"))},
            {"plant/k/binary", "String", "$VALUE$", QByteArray("\x01\x02", 2), DecodeStatus::Binary,
             texts_.text(1508).arg(0).arg(2)},
            {"plant/k/utf8", "String", "$VALUE$", "\xFF\xFE", DecodeStatus::InvalidUtf8,
             texts_.text(1509).arg(0)},
            {"plant/k/big", "String", "$VALUE$", QByteArray(70000, 'x'), DecodeStatus::TooLarge,
             texts_.text(1507).arg(70000).arg(64)},
        };
        // Rules are appended in case order, so snapshot rule i matches cases[i]. Every payload is
        // published before the session exists.
        TopicTable table;
        for (const Case& c : cases) {
            table.publish.append(
                monitoredPublishRule(QString::fromLatin1(c.topic), QString::fromLatin1(c.type),
                                     QString::fromLatin1(c.tmpl), QStringLiteral("m")));
            QVERIFY(publishMessage(broker_->plainPort, QString::fromLatin1(c.topic), c.payload));
        }
        // This topic sits under plant/k/ but has no rule, so it is expected to show up in the
        // unmatched list.
        QVERIFY(publishMessage(broker_->plainPort, QStringLiteral("plant/k/stray"), "hello"));
        Watch w(configuration(QStringLiteral("known"), table), false, texts_);
        // Ten cases plus the stray make 11 log entries. Failed decodes and unmatched messages are
        // logged too, so this count is reached only when every message has arrived.
        QTRY_VERIFY_WITH_TIMEOUT(w.store.logSize() == cases.size() + 1 || w.ended, 10000);
        QVERIFY2(!w.ended, qPrintable(w.failure));
        const MonitorSnapshot snap = w.store.snapshot(0);
        for (qsizetype i = 0; i < cases.size(); ++i) {
            const RuleStats& s = snap.rules[i];
            // Each retained message is delivered exactly once, on subscription.
            QCOMPARE(s.count, 1);
            QCOMPARE(int(s.lastStatus), int(cases[i].status));
            QCOMPARE(s.lastStatus == DecodeStatus::Value ? s.lastValue : s.lastReason,
                     cases[i].shown);
        }
        // Beside the rules' topics, under their prefix: listed apart.
        QCOMPARE(snap.unmatched.size(), 1);
        QCOMPARE(snap.unmatched[0].topic, QStringLiteral("plant/k/stray"));
        QCOMPARE(snap.unmatched[0].decoded.text, QStringLiteral("hello"));
        // Only the Int case is expected to yield a point, with y equal to 1234. x is copied from
        // the stored point, so only y and the single entry are checked.
        QCOMPARE(w.store.points(0), (QList<QPointF>{QPointF(w.store.points(0)[0].x(), 1234)}));
        // A stop requested by the test is expected to leave failure empty. The destructor stops
        // and waits again afterwards.
        w.session.stop();
        w.session.wait();
        QVERIFY(w.failure.isEmpty());
    }

    void wrongPasswordEndsWithTheReason() {
        TopicTable table;
        table.publish.append(monitoredPublishRule(QStringLiteral("plant/pw"), QStringLiteral("Int"),
                                                  {}, QStringLiteral("m")));
        // Only the password is changed from the written configuration, so the broker rejects the
        // login itself.
        Watch w(configuration(QStringLiteral("password"), table,
                              [](CommParams& p) {
                                  p.setValue(QStringLiteral("MQTT_Password"), QStringLiteral("no"));
                              }),
                false, texts_);
        QTRY_VERIFY_WITH_TIMEOUT(w.ended, 10000);
        // The session reports the broker's refusal in exactly this wording.
        QCOMPARE(w.failure, QStringLiteral("MQTT connection: refused: not authorised"));
    }

    void tlsConnection() {
        TopicTable table;
        table.publish.append(monitoredPublishRule(QStringLiteral("plant/tls/v"),
                                                  QStringLiteral("Int"), {}, QStringLiteral("m")));
        // The port is switched to the broker's TLS listener, and server authentication names
        // ca.pem. That file must sit in the certificates folder of this configuration, which the
        // next lines create and fill.
        const QString dir = configuration(QStringLiteral("tls"), table, [&](CommParams& p) {
            p.setValue(QStringLiteral("MQTT_Server_Port"), QString::number(broker_->tlsPort));
            p.setFlag(QStringLiteral("TLS_Enable"), true);
            p.setFlag(QStringLiteral("TLS_En_Server_Auth"), true);
            p.setValue(QStringLiteral("TLS_Server_Auth_Certificate"), QStringLiteral("ca.pem"));
        });
        QVERIFY(QDir().mkpath(certificatesFolder(dir)));
        QVERIFY(QFile::copy(broker_->certificate(QStringLiteral("ca.pem")),
                            QDir(certificatesFolder(dir)).filePath(QStringLiteral("ca.pem"))));
        // This message is published on the plain port while the monitor reads over TLS, so the
        // broker carries it across listeners.
        QVERIFY(publishMessage(broker_->plainPort, QStringLiteral("plant/tls/v"), "77"));
        Watch w(dir, false, texts_);
        QTRY_VERIFY_WITH_TIMEOUT(w.count(0) == 1 || w.ended, 10000);
        QVERIFY2(!w.ended, qPrintable(w.failure));
        QCOMPARE(w.store.snapshot(0).rules[0].lastValue, QStringLiteral("77"));
        // Over TLS too a payload larger than the monitor reads is named, not taken in.
        QVERIFY(publishMessage(broker_->plainPort, QStringLiteral("plant/tls/v"),
                               QByteArray(100000, '1'), false));
        // The oversized payload still counts as a message, raising the count to 2, but it sets
        // lastReason rather than a value.
        QTRY_VERIFY_WITH_TIMEOUT(w.count(0) == 2 || w.ended, 10000);
        QCOMPARE(w.store.snapshot(0).rules[0].lastReason,
                 QStringLiteral("the payload has 100000 bytes, more than 64 KiB"));
        // The lock is held until the end of the test while the step reports are scanned.
        const std::lock_guard lock(w.mutex);
        bool tlsPassed = false;
        for (const BrokerStepReport& r : w.steps)
            tlsPassed =
                tlsPassed || (r.step == BrokerStep::TlsHandshake && r.outcome == StepOutcome::Ok);
        QVERIFY(tlsPassed);
    }

    void sendIsReceivedByteForByte() {
        TopicTable table;
        // The template holds a \r\n pair and a non-ASCII character, so any change to line endings
        // or encoding on the way shows in the bytes the broker keeps.
        table.subscribe.append(
            monitoredSubscribeRule(QStringLiteral("plant/cmd/valve"),
                                   QStringLiteral("{\"set\":$VALUE$,\r\n\"u\":\"\u00b0C\"}"), 2,
                                   true, QStringLiteral("valve")));
        Watch w(configuration(QStringLiteral("send"), table), true, texts_);
        // The session must have subscribed before it sends, so that the monitor also receives its
        // own message.
        QTRY_VERIFY_WITH_TIMEOUT(w.subscribed() || w.ended, 10000);
        // The plan is built from the store's rules and must report ok before it is handed to the
        // session.
        const SendPlan plan = planTestValue(w.store.rules(), 1, QStringLiteral("12"), texts_);
        QVERIFY(plan.ok());
        w.session.send(plan);
        QTRY_VERIFY_WITH_TIMEOUT(w.sentCount() == 1, 10000);
        QVERIFY2(w.sent[0].sent, qPrintable(w.sent[0].reason));
        // The literal is split because a hex escape takes every hex digit that follows it, and C
        // is a hex digit. The expected bytes are the template in UTF-8 with 12 in place of $VALUE$
        // and the \r\n kept.
        const QByteArray expected("{\"set\":12,\r\n\"u\":\"\xC2\xB0"
                                  "C\"}");
        QCOMPARE(retainedMessage(broker_->plainPort, QStringLiteral("plant/cmd/valve")), expected);
        // The monitor watching the subscribe rules sees its own value arrive, decoded.
        QTRY_COMPARE_WITH_TIMEOUT(w.store.snapshot(0).rules[0].lastValue, QStringLiteral("12"),
                                  10000);
    }

    // sendTestValue opens a separate connection from the same configuration. The monitor session
    // must stay up and receive the value.
    void sendOnItsOwnConnectionLeavesTheMonitorConnected() {
        TopicTable table;
        table.subscribe.append(monitoredSubscribeRule(QStringLiteral("plant/cmd/pump"),
                                                      QStringLiteral("P$VALUE$"), 1, false,
                                                      QStringLiteral("pump")));
        const QString dir = configuration(QStringLiteral("send2"), table);
        Watch w(dir, true, texts_);
        QTRY_VERIFY_WITH_TIMEOUT(w.subscribed() || w.ended, 10000);
        const MonitorConfiguration c = loadMonitorConfiguration(dir);
        const SendResult r = sendTestValue(
            c, planTestValue(monitorRules(c.topics), 1, QStringLiteral("3"), texts_), texts_, 5000);
        QVERIFY2(r.sent, qPrintable(r.reason));
        // The value arriving at the monitor shows that its own connection survived the separate
        // send.
        QTRY_VERIFY_WITH_TIMEOUT(w.count(0) == 1 || w.ended, 10000);
        QVERIFY2(!w.ended, qPrintable(w.failure));
        QCOMPARE(w.store.snapshot(0).rules[0].lastValue, QStringLiteral("3"));
    }

    void idleSessionWaitsForTraffic() {
        // No keep-alive in the configuration (its default): the receiving thread must still
        // sleep until traffic comes rather than poll the connection over and over.
        TopicTable table;
        table.publish.append(monitoredPublishRule(QStringLiteral("plant/idle/a"),
                                                  QStringLiteral("Int"), {}, QStringLiteral("a")));
        Watch w(configuration(QStringLiteral("idle"), table), false, texts_);
        QTRY_VERIFY_WITH_TIMEOUT(w.subscribed() || w.ended, 10000);
        QVERIFY2(!w.ended, qPrintable(w.failure));
        // The measurement starts only once the subscription is in place, so connection setup is
        // not counted.
        const double before = processCpuSeconds();
        // Two idle seconds: libmosquitto's loop stops waiting at most a second after the last
        // packet it sent (it counts whole seconds), so a poll fills at least one of them.
        std::this_thread::sleep_for(std::chrono::seconds(2));
        // The difference covers every thread of the process over the two idle seconds.
        const double used = processCpuSeconds() - before;
        // A thread that polls takes a second or more; one that waits, a few milliseconds.
        QVERIFY2(used < 0.3,
                 qPrintable(QStringLiteral("%1 s of CPU in two idle seconds").arg(used)));
    }

    void floodStaysWithinBounds() {
        TopicTable table;
        table.publish.append(monitoredPublishRule(QStringLiteral("plant/flood/a"),
                                                  QStringLiteral("Int"), {}, QStringLiteral("a")));
        table.publish.append(monitoredPublishRule(QStringLiteral("plant/flood/end"),
                                                  QStringLiteral("String"), {},
                                                  QStringLiteral("end")));
        // The limits are far below the 10000 numbers and 10000 strays sent, so every bound must
        // trim.
        MonitorLimits limits;
        limits.pointsPerRule = 100;
        limits.logEntries = 500;
        limits.unmatchedEntries = 50;
        Watch w(configuration(QStringLiteral("flood"), table), false, texts_, limits);
        QTRY_VERIFY_WITH_TIMEOUT(w.subscribed() || w.ended, 10000);
        QByteArray numbers, strays;
        // The numbers rise from 0 to 9999, which lets the last check tell newer points from older
        // ones. The strays are s0 to s9999, on a topic that has no rule.
        for (int i = 0; i < 10000; ++i) {
            numbers += QByteArray::number(i) + '\n';
            strays += "s" + QByteArray::number(i) + '\n';
        }
        QVERIFY(publishLines(broker_->plainPort, QStringLiteral("plant/flood/a"), numbers));
        QVERIFY(publishLines(broker_->plainPort, QStringLiteral("plant/flood/stray"), strays));
        // From the same publisher order holds: once "end" is in, the flood is through.
        QVERIFY(
            publishMessage(broker_->plainPort, QStringLiteral("plant/flood/end"), "done", false));
        // Rule 1 is the "end" rule, and the 30 second wait leaves time for the flood to be read
        // first.
        QTRY_VERIFY_WITH_TIMEOUT(w.count(1) == 1 || w.ended, 30000);
        QVERIFY2(!w.ended, qPrintable(w.failure));
        const MonitorSnapshot snap = w.store.snapshot(0);
        qInfo() << "received" << snap.rules[0].count << "numbers and" << snap.unmatchedCount
                << "strays";
        // More than 100 numbers counted proves the point list was trimmed, not merely left short.
        // The three comparisons below require each bound to be reached exactly.
        QVERIFY(snap.rules[0].count > limits.pointsPerRule);
        QCOMPARE(w.store.pointCount(0), limits.pointsPerRule);
        QCOMPARE(w.store.logSize(), limits.logEntries);
        QCOMPARE(snap.unmatched.size(), limits.unmatchedEntries);
        // The broker may drop QoS 0 messages a slow reader cannot take; those that came are
        // the newest kept.
        QVERIFY(w.store.points(0).last().y() > w.store.points(0).first().y());
    }
};

// Runs the tests with a core application and no GUI.
QTEST_GUILESS_MAIN(TestMonitorSession)
#include "test_monitor_session.moc"
