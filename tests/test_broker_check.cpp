// The broker connection test against a real mosquitto on 127.0.0.1: each way a converter
// fails to get onto its broker, with the step that must fail and the reason it must give.

#include "broker/broker_check.h"
#include "broker/net_probe.h"
#include "params/certificates.h"
#include "support/mosquitto_broker.h"
#include "texts/text_table.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include <thread>

namespace {

// Which endpoint a case connects to; portOf turns each one into a port. NothingListens uses a port
// from MosquittoBroker::freePort, where the cases expect the connection to be refused. Silent uses
// the test's own QTcpServer, which accepts TCP but never speaks MQTT.
enum class Listener {
    Plain,
    Tls,
    Expired,
    OtherHost,
    NoAltName,
    ClientCert,
    NothingListens,
    Silent
};

// One row of the case table. configure changes the base parameters after the port is set. An empty
// failedStep means the run must pass. reason is a substring looked for in the details.
struct Case {
    const char* name;
    Listener listener;
    std::function<void(CommParams&)> configure;
    // input() turns each filter into a SubscribeRule with qos "1".
    QStringList subscribe; // topic filters, QoS 1 each
    std::optional<BrokerStep> failedStep;
    QString reason; // in the failed step's details, or in the run's details when it passes
};

// These helpers apply groups of named parameters. serverAuth and clientAuth call tls first, so
// every authentication case also turns TLS on.
void tls(CommParams& p) {
    p.setFlag(QStringLiteral("TLS_Enable"), true);
}
void serverAuth(CommParams& p, const QString& certificate) {
    tls(p);
    p.setFlag(QStringLiteral("TLS_En_Server_Auth"), true);
    p.setValue(QStringLiteral("TLS_Server_Auth_Certificate"), certificate);
}
void clientAuth(CommParams& p, const QString& certificate, const QString& key,
                const QString& password) {
    tls(p);
    p.setFlag(QStringLiteral("TLS_En_Client_Auth"), true);
    // Client authentication always names ca.pem as the CA certificate, so these cases rely on the
    // broker's certificate being trusted through ca.pem.
    p.setValue(QStringLiteral("TLS_Client_CA_Certificate"), QStringLiteral("ca.pem"));
    p.setValue(QStringLiteral("TLS_Client_Auth_Certificate"), certificate);
    p.setValue(QStringLiteral("TLS_Client_Auth_Key"), key);
    p.setValue(QStringLiteral("TLS_Client_Auth_Key_Password"), password);
}
// Takes a C string name to keep the table rows short.
void set(CommParams& p, const char* name, const QString& value) {
    p.setValue(QLatin1String(name), value);
}

// The filters that passing cases subscribe to and expect the broker to grant; the cases expect
// office/secret to be refused instead.
const QStringList Allowed = {QStringLiteral("plant/a"), QStringLiteral("plant/b/#")};

// A function-local static is built once, on the first call. This way failingStepAndReason_data and
// failingStepAndReason index the same rows: the data function passes only the row number, and the
// test looks the row up again.
const QList<Case>& cases() {
    static const QList<Case> table = {
        {"all good, plain", Listener::Plain, [](CommParams&) {}, Allowed, std::nullopt,
         "plant/b/#: granted QoS 1"},
        {"all good, IP address", Listener::Plain,
         [](CommParams& p) { set(p, "MQTT_Server_URL", QStringLiteral("127.0.0.1")); }, Allowed,
         std::nullopt, "found 127.0.0.1"},
        {"all good, one subscribe per topic", Listener::Plain,
         [](CommParams& p) { p.setFlag(QStringLiteral("MQTT_Enable_Single_Subscribe"), true); },
         Allowed, std::nullopt, "plant/a: granted QoS 1"},
        {"all good, TLS with server authentication", Listener::Tls,
         [](CommParams& p) { serverAuth(p, QStringLiteral("ca.pem")); }, Allowed, std::nullopt,
         "subject CN=localhost, issuer CN=QS Test CA"},
        {"all good, TLS with the broker certificate itself", Listener::Tls,
         [](CommParams& p) { serverAuth(p, QStringLiteral("server.pem")); }, Allowed, std::nullopt,
         "subject CN=localhost"},
        {"all good, client certificate with protected key", Listener::ClientCert,
         [](CommParams& p) {
             clientAuth(p, QStringLiteral("client.pem"), QStringLiteral("client-protected.key"),
                        QStringLiteral("keypass"));
         },
         Allowed, std::nullopt, "subject CN=localhost"},
        {"keep-alive below libmosquitto's least", Listener::Plain,
         [](CommParams& p) { set(p, "MQTT_Keep_Alive", QStringLiteral("2")); }, Allowed,
         std::nullopt, "plant/a: granted QoS 1"},
        {"will without a topic", Listener::Plain,
         [](CommParams& p) { set(p, "MQTT_Will_Topic_Name", QString()); }, Allowed,
         BrokerStep::MqttConnect, "will topic \"\""},
        {"no subscribe rules",
         Listener::Plain,
         [](CommParams&) {},
         {},
         std::nullopt,
         "skipped: there are no subscribe rules"},
        {"wrong port", Listener::NothingListens, [](CommParams&) {}, Allowed,
         BrokerStep::TcpConnect, "refused the connection"},
        {"port that is not a number", Listener::Plain,
         [](CommParams& p) { set(p, "MQTT_Server_Port", QStringLiteral("18x83")); }, Allowed,
         BrokerStep::TcpConnect, "\"18x83\" is not a valid port"},
        {"name that does not resolve", Listener::Plain,
         [](CommParams& p) { set(p, "MQTT_Server_URL", QStringLiteral("broker.invalid")); },
         Allowed, BrokerStep::Resolve, "broker.invalid was not found"},
        {"URL instead of a host name", Listener::Plain,
         [](CommParams& p) { set(p, "MQTT_Server_URL", QStringLiteral("mqtt://broker")); }, Allowed,
         BrokerStep::Resolve, "\"mqtt://broker\" is not a valid host name"},
        {"bad password", Listener::Plain,
         [](CommParams& p) { set(p, "MQTT_Password", QStringLiteral("wrong")); }, Allowed,
         BrokerStep::MqttConnect, "refused: not authorised"},
        {"no user name", Listener::Plain, [](CommParams& p) { set(p, "MQTT_Username", QString()); },
         Allowed, BrokerStep::MqttConnect, "refused: not authorised"},
        {"topic the access list forbids",
         Listener::Plain,
         [](CommParams&) {},
         {QStringLiteral("plant/a"), QStringLiteral("office/secret")},
         BrokerStep::Subscribe,
         "office/secret: refused by the broker"},
        {"forbidden topic, one subscribe per topic",
         Listener::Plain,
         [](CommParams& p) { p.setFlag(QStringLiteral("MQTT_Enable_Single_Subscribe"), true); },
         {QStringLiteral("office/secret"), QStringLiteral("plant/a")},
         BrokerStep::Subscribe,
         "office/secret: refused by the broker"},
        {"TLS with the wrong authority", Listener::Tls,
         [](CommParams& p) { serverAuth(p, QStringLiteral("other-ca.pem")); }, Allowed,
         BrokerStep::TlsHandshake,
         "comes from an authority the configuration does not trust (issuer CN=QS Test CA)"},
        {"expired broker certificate", Listener::Expired,
         [](CommParams& p) { serverAuth(p, QStringLiteral("ca.pem")); }, Allowed,
         BrokerStep::TlsHandshake, "the broker's certificate has expired"},
        {"host name mismatch", Listener::OtherHost,
         [](CommParams& p) { serverAuth(p, QStringLiteral("ca.pem")); }, Allowed,
         BrokerStep::TlsHandshake, "is for another host name (it names broker.example.com)"},
        // The subject names the very address: the missing alternative name is the fault.
        {"certificate without alternative names", Listener::NoAltName,
         [](CommParams& p) {
             serverAuth(p, QStringLiteral("ca.pem"));
             set(p, "MQTT_Server_URL", QStringLiteral("127.0.0.1"));
         },
         Allowed, BrokerStep::TlsHandshake,
         "has no subject alternative name, which a host check of 127.0.0.1 needs (its subject "
         "is CN=127.0.0.1)"},
        {"client certificate required but missing", Listener::ClientCert,
         [](CommParams& p) { serverAuth(p, QStringLiteral("ca.pem")); }, Allowed,
         BrokerStep::TlsHandshake, "the broker requires a client certificate"},
        {"wrong key password", Listener::ClientCert,
         [](CommParams& p) {
             // Same certificate and key files as the passing client case, but a wrong password, so
             // only the key's decryption can fail.
             clientAuth(p, QStringLiteral("client.pem"), QStringLiteral("client-protected.key"),
                        QStringLiteral("nope"));
         },
         Allowed, BrokerStep::TlsHandshake, "wrong key password"},
        {"key of another certificate", Listener::ClientCert,
         [](CommParams& p) {
             // server.key is loaded without a password but belongs to another certificate, so the
             // check must report a key and certificate mismatch.
             clientAuth(p, QStringLiteral("client.pem"), QStringLiteral("server.key"), QString());
         },
         Allowed, BrokerStep::TlsHandshake, "does not match the client certificate"},
        {"certificate file missing", Listener::Tls,
         [](CommParams& p) { serverAuth(p, QStringLiteral("gone.pem")); }, Allowed,
         BrokerStep::TlsHandshake, "\"gone.pem\" is missing in the Certificates folder"},
        {"broker that accepts TCP but never answers", Listener::Silent, [](CommParams&) {}, Allowed,
         BrokerStep::MqttConnect, "no answer within 1 s"},
    };
    return table;
}

// Everything one check reported through its callback, plus the final result.
struct Run {
    BrokerCheckResult result;
    QList<BrokerStepReport> reports;

    // Joins the lines of every report in order, Running reports included, so a reason can be found
    // whichever step wrote it.
    QString details() const {
        QStringList all;
        for (const BrokerStepReport& r : reports)
            all += r.details;
        return all.join(QLatin1Char('\n'));
    }
    // Returns the first report of that step whose outcome is not Running, which is how the step
    // ended. It returns nullptr when the step never ended, for example Publish when it was not
    // asked for. The pointer points into reports and stays valid only while this Run lives.
    const BrokerStepReport* outcome(BrokerStep step) const {
        for (const BrokerStepReport& r : reports)
            if (r.step == step && r.outcome != StepOutcome::Running) return &r;
        return nullptr;
    }
};

} // namespace

// broker_ owns the mosquitto instance for the whole class. configuration_ is a temporary
// configuration folder whose Certificates folder receives copies of the test certificates. silent_
// accepts TCP connections and never answers. texts_ provides the default texts the checks compare
// against.
class TestBrokerCheck : public QObject {
    Q_OBJECT

    std::unique_ptr<MosquittoBroker> broker_;
    QTemporaryDir configuration_;
    QTcpServer silent_;
    TextTable texts_;

    // A configuration the plain listener accepts: host localhost, user conv with password secret,
    // and a will on plant/will. Each case changes one part of it.
    CommParams baseParams(quint16 port) const {
        CommParams p;
        p.setValue(QStringLiteral("MQTT_Server_URL"), QStringLiteral("localhost"));
        p.setValue(QStringLiteral("MQTT_Server_Port"), QString::number(port));
        p.setValue(QStringLiteral("MQTT_Client_ID"), QStringLiteral("converter-7"));
        p.setValue(QStringLiteral("MQTT_Keep_Alive"), QStringLiteral("30"));
        p.setValue(QStringLiteral("MQTT_Username"), QStringLiteral("conv"));
        p.setValue(QStringLiteral("MQTT_Password"), QStringLiteral("secret"));
        p.setFlag(QStringLiteral("MQTT_WillFlag"), true);
        p.setValue(QStringLiteral("MQTT_Will_Topic_Name"), QStringLiteral("plant/will"));
        p.setValue(QStringLiteral("MQTT_Will_Message"), QStringLiteral("gone"));
        return p;
    }

    // Maps a case's listener to the port its base parameters use.
    quint16 portOf(Listener listener) const {
        switch (listener) {
        case Listener::Plain:
            return broker_->plainPort;
        case Listener::Tls:
            return broker_->tlsPort;
        case Listener::Expired:
            return broker_->expiredPort;
        case Listener::OtherHost:
            return broker_->otherHostPort;
        case Listener::NoAltName:
            return broker_->noAltNamePort;
        case Listener::ClientCert:
            return broker_->clientCertPort;
        case Listener::NothingListens:
            return MosquittoBroker::freePort();
        case Listener::Silent:
            return silent_.serverPort();
        }
        // Reached only if the switch returns nothing, which keeps compilers from warning about a
        // missing return.
        return 0;
    }

    // The parameters are copied into the input. configurationDir lets the check find certificate
    // files by name in the Certificates folder under it.
    BrokerCheckInput input(const CommParams& params, const QStringList& topics) const {
        BrokerCheckInput in;
        in.params = params;
        in.configurationDir = configuration_.path();
        for (const QString& topic : topics) {
            SubscribeRule rule;
            rule.topic = topic;
            rule.qos = QStringLiteral("1");
            in.subscribeRules.append(rule);
        }
        return in;
    }

    // The callback appends each report as it arrives, so reports keeps the order in which the
    // check sent them; cancel is passed through unchanged.
    Run run(const BrokerCheckInput& in, BrokerCheckOptions options = {},
            const std::atomic<bool>* cancel = nullptr) {
        Run r;
        r.result = runBrokerCheck(
            in, options, texts_, [&](const BrokerStepReport& report) { r.reports.append(report); },
            cancel);
        return r;
    }

private slots:
    void initTestCase() {
        QString reason;
        // available fills reason when mosquitto cannot be used, and the skip then applies to every
        // test of the class.
        if (!MosquittoBroker::available(&reason)) QSKIP(qPrintable(reason));
        // Default texts are loaded first, because the summaries are compared with their English
        // wording.
        texts_.loadDefaults();
        broker_ = std::make_unique<MosquittoBroker>();
        QVERIFY2(broker_->start(), qPrintable(broker_->error()));
        // Port 0 lets the system choose a free port; serverPort() reports it later.
        QVERIFY(silent_.listen(QHostAddress::LocalHost, 0));
        const QString folder = certificatesFolder(configuration_.path());
        QVERIFY(QDir().mkpath(folder));
        // gone.pem is not among the copied files, which the missing-certificate case relies on.
        for (const char* name : {"ca.pem", "other-ca.pem", "server.pem", "server.key", "client.pem",
                                 "client-soon.pem", "client.key", "client-protected.key"})
            QVERIFY(QFile::copy(broker_->certificate(QLatin1String(name)),
                                QDir(folder).filePath(QLatin1String(name))));
    }

    void failingStepAndReason_data() {
        QTest::addColumn<int>("row");
        for (int i = 0; i < cases().size(); ++i)
            QTest::newRow(cases()[i].name) << i;
    }
    void failingStepAndReason() {
        QFETCH(int, row);
        const Case& c = cases()[row];
        CommParams params = baseParams(portOf(c.listener));
        c.configure(params);
        BrokerCheckOptions options;
        // A 1 s step timeout keeps the silent-broker case short and matches its expected reason,
        // "no answer within 1 s".
        options.stepTimeoutMs = 1000;
        const Run r = run(input(params, c.subscribe), options);
        const QString details = r.details();

        // A passing case only has to pass. A failing case must fail at exactly that step, with the
        // reason in that step's own details.
        if (!c.failedStep) {
            QVERIFY2(r.result.end == BrokerCheckEnd::Passed, qPrintable(details));
        } else {
            QVERIFY2(r.result.end == BrokerCheckEnd::Failed, qPrintable(details));
            // The enum values are compared as ints so a mismatch prints as numbers.
            QCOMPARE(int(*r.result.failedStep), int(*c.failedStep));
            const BrokerStepReport* failed = r.outcome(*c.failedStep);
            QVERIFY(failed);
            QCOMPARE(int(failed->outcome), int(StepOutcome::Failed));
            QVERIFY2(failed->details.join(QLatin1Char('\n')).contains(c.reason),
                     qPrintable(details));
        }
        // Checked for both kinds of case: the reason must appear somewhere in the details.
        QVERIFY2(details.contains(c.reason), qPrintable(details));
    }

    // Every step is announced, then ends; after a failure nothing runs but the disconnect
    // that keeps the broker from sending the will.
    void stepsAreReportedInOrder() {
        // office/secret is refused, so this run fails at Subscribe; the plain listener has no TLS,
        // so the handshake is skipped.
        const Run r = run(input(baseParams(broker_->plainPort), {QStringLiteral("office/secret")}));
        QList<QPair<BrokerStep, StepOutcome>> seen;
        for (const BrokerStepReport& report : r.reports)
            seen.append({report.step, report.outcome});
        using S = BrokerStep;
        using O = StepOutcome;
        // Each step reports Running and then its ending. After Subscribe fails, Disconnect still
        // runs, and Publish never appears because it was not asked for.
        const QList<QPair<BrokerStep, StepOutcome>> expected = {
            {S::Resolve, O::Running},      {S::Resolve, O::Ok},
            {S::TcpConnect, O::Running},   {S::TcpConnect, O::Ok},
            {S::TlsHandshake, O::Running}, {S::TlsHandshake, O::Skipped},
            {S::MqttConnect, O::Running},  {S::MqttConnect, O::Ok},
            {S::Subscribe, O::Running},    {S::Subscribe, O::Failed},
            {S::Disconnect, O::Running},   {S::Disconnect, O::Ok},
        };
        QCOMPARE(seen, expected);
        QCOMPARE(brokerCheckSummary(r.result, texts_),
                 QStringLiteral("The test failed at: Subscribe"));
    }

    void clientIdentifier() {
        // Without the exact flag, "-test" is appended to the configured ID; with it, the ID is
        // used as it is.
        QCOMPARE(brokerCheckClientId(QStringLiteral("converter-7"), false),
                 QStringLiteral("converter-7-test"));
        QCOMPARE(brokerCheckClientId(QStringLiteral("converter-7"), true),
                 QStringLiteral("converter-7"));

        const Run normal = run(input(baseParams(broker_->plainPort), Allowed));
        // The first detail line of the MqttConnect ending ends with the client ID that was
        // actually used.
        QVERIFY(normal.outcome(BrokerStep::MqttConnect)
                    ->details.first()
                    .endsWith(QStringLiteral("converter-7-test")));
        BrokerCheckOptions exact;
        exact.exactClientId = true;
        const Run r = run(input(baseParams(broker_->plainPort), Allowed), exact);
        QCOMPARE(r.result.end, BrokerCheckEnd::Passed);
        const BrokerStepReport* connect = r.outcome(BrokerStep::MqttConnect);
        // With the converter's own ID, the connect step warns that the converter would be thrown
        // off the broker, yet the run still passes.
        QCOMPARE(int(connect->outcome), int(StepOutcome::Warning));
        QVERIFY(connect->details.join(QLatin1Char(' '))
                    .contains(QStringLiteral("thrown off the broker")));
    }

    void certificateExpiringSoonIsAWarning() {
        CommParams params = baseParams(broker_->clientCertPort);
        clientAuth(params, QStringLiteral("client-soon.pem"), QStringLiteral("client.key"),
                   QString());
        // The client-soon.pem certificate is still accepted, so the run passes while the handshake
        // step warns about the expiry date.
        const Run r = run(input(params, Allowed));
        QCOMPARE(r.result.end, BrokerCheckEnd::Passed);
        const BrokerStepReport* step = r.outcome(BrokerStep::TlsHandshake);
        QCOMPARE(int(step->outcome), int(StepOutcome::Warning));
        QVERIFY2(step->details.join(QLatin1Char('\n'))
                     .contains(QStringLiteral("the certificate \"client-soon.pem\" expires on")),
                 qPrintable(step->details.join(QLatin1Char('\n'))));
    }

    void tlsWithoutAuthenticationWarns() {
        // The expired listener with TLS but no server authentication: the certificate is not
        // checked, so the handshake succeeds but warns both that the certificate has expired and
        // that it is not checked.
        CommParams params = baseParams(broker_->expiredPort);
        tls(params);
        const Run r = run(input(params, Allowed));
        QCOMPARE(r.result.end, BrokerCheckEnd::Passed);
        const BrokerStepReport* step = r.outcome(BrokerStep::TlsHandshake);
        QCOMPARE(int(step->outcome), int(StepOutcome::Warning));
        const QString details = step->details.join(QLatin1Char('\n'));
        QVERIFY2(details.contains(QStringLiteral("has expired")), qPrintable(details));
        QVERIFY2(details.contains(QStringLiteral("is not checked")), qPrintable(details));
    }

    // The connection message goes out only when asked for, and the will never does.
    void publishOnlyWhenAsked() {
        CommParams params = baseParams(broker_->plainPort);
        params.setFlag(QStringLiteral("MQTT_PublishTopicConnection"), true);
        params.setValue(QStringLiteral("MQTT_Connection_Topic_Name"),
                        QStringLiteral("plant/online"));
        params.setValue(QStringLiteral("MQTT_Connection_Message"), QStringLiteral("hello"));

        // The parameters ask for a connection message, but without options.publish no Publish step
        // ends at all.
        const Run unasked = run(input(params, Allowed));
        QVERIFY(!unasked.outcome(BrokerStep::Publish));

        QProcess listener;
        // mosquitto_sub prints each message on plant/# as "topic message" (-v) and exits after 3 s
        // (-W 3), which lets waitForFinished return.
        listener.start(QStandardPaths::findExecutable(QStringLiteral("mosquitto_sub")),
                       {QStringLiteral("-h"), QStringLiteral("127.0.0.1"), QStringLiteral("-p"),
                        QString::number(broker_->plainPort), QStringLiteral("-u"),
                        QStringLiteral("conv"), QStringLiteral("-P"), QStringLiteral("secret"),
                        QStringLiteral("-t"), QStringLiteral("plant/#"), QStringLiteral("-v"),
                        QStringLiteral("-W"), QStringLiteral("3")});
        if (!listener.waitForStarted()) QSKIP("mosquitto_sub is not installed");
        // Without this wait, the check could publish before the subscription exists, and the
        // message would be missed.
        QTest::qWait(500); // its subscription stands

        BrokerCheckOptions asked;
        asked.publish = true;
        const Run r = run(input(params, Allowed), asked);
        QCOMPARE(r.result.end, BrokerCheckEnd::Passed);
        QCOMPARE(r.outcome(BrokerStep::Publish)->details,
                 QStringList{QStringLiteral("sent to plant/online")});
        listener.waitForFinished(5000);
        // (mosquitto_sub for Windows ends its lines with a carriage return too.)
        const QString received = QString::fromUtf8(listener.readAllStandardOutput())
                                     .replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        // Exactly one line is expected: the connection message, with no will, since the check
        // disconnects cleanly.
        QCOMPARE(received, QStringLiteral("plant/online hello\n"));
    }

    void cancelEndsAWaitingStep() {
        // Another thread sets the flag after 300 ms while the check waits on the silent listener
        // with a 60 s timeout. The run must end as Cancelled, not time out.
        std::atomic<bool> cancel = false;
        BrokerCheckOptions options;
        options.stepTimeoutMs = 60000;
        std::thread canceller([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            cancel = true;
        });
        const Run r = run(input(baseParams(silent_.serverPort()), Allowed), options, &cancel);
        // The thread is joined before cancel goes out of scope, since the thread writes to it by
        // reference.
        canceller.join();
        QCOMPARE(r.result.end, BrokerCheckEnd::Cancelled);
        // The waiting step ends as Skipped and is the last report, so no Disconnect report follows
        // a cancel.
        QCOMPARE(int(r.reports.last().step), int(BrokerStep::MqttConnect));
        QCOMPARE(int(r.reports.last().outcome), int(StepOutcome::Skipped));
        QCOMPARE(brokerCheckSummary(r.result, texts_), QStringLiteral("The test was cancelled."));
    }

    void hostNames() {
        // Names with dots, digits and underscores are accepted. An empty name, a double dot, a
        // scheme with a port, a blank or a leading hyphen is rejected.
        QVERIFY(isValidHostName(QStringLiteral("broker.example.com")));
        QVERIFY(isValidHostName(QStringLiteral("10.0.0.1")));
        QVERIFY(isValidHostName(QStringLiteral("mqtt_1.plant.local")));
        QVERIFY(!isValidHostName(QStringLiteral("")));
        QVERIFY(!isValidHostName(QStringLiteral("broker..example")));
        QVERIFY(!isValidHostName(QStringLiteral("tcp://broker:1883")));
        QVERIFY(!isValidHostName(QStringLiteral("broker example")));
        QVERIFY(!isValidHostName(QStringLiteral("-broker")));
    }
};

QTEST_GUILESS_MAIN(TestBrokerCheck)
#include "test_broker_check.moc"
