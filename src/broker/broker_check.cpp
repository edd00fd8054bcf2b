/*
 * Runs the broker connection test as a chain of steps, each reported as Running and then with its
 * outcome. BrokerCheckRun holds the state the steps hand on to each other: the resolved addresses,
 * the one address that answered, the port, the TLS setup and the MQTT session. run chains resolve,
 * TCP, TLS and MQTT connect, stopping at the first step that returns false. It then runs either
 * the caller's whileConnected hook or subscribe and publish, and always ends with disconnect.
 * result_ keeps the first failed step, or marks the run cancelled. The free functions build the
 * input, wrap the report callback, and turn steps and results into texts.
 */
#include "broker/broker_check.h"

#include "broker/mqtt_session.h"
#include "broker/net_probe.h"
#include "broker/tls_probe.h"
#include "common/line_breaks.h"
#include "common/text_index.h"
#include "params/certificates.h"
#include "params/param_names.h"
#include "texts/text_table.h"
#include "topics/rule_values.h"
#include "topics/topic_file.h"
#include "workspace/workspace.h"

#include <QRegularExpression>

namespace {

// The whole test ends after this many step time-outs, however many topics it subscribes.
constexpr int TestLimitInSteps = 8;
// The granted QoS of a refused subscription.
constexpr int SubscribeFailure = 0x80;

// Leading and trailing blanks are ignored: " 12 " gives 12, while "abc" or "" give the fallback.
int integerOr(const QString& text, int fallback) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : fallback;
}

// Runs the steps in order, each reported as it begins and as it ends.
class BrokerCheckRun {
public:
    // The overall deadline is the step time-out times TestLimitInSteps, so the default 10000 ms
    // gives 80 s. The cast to long long keeps that product from overflowing int. The references
    // stored here must outlive run().
    BrokerCheckRun(const BrokerCheckInput& input, const BrokerCheckOptions& options,
                   const TextTable& texts,
                   const std::function<void(const BrokerStepReport&)>& report,
                   const std::atomic<bool>* cancel)
        : input_(input), options_(options), texts_(texts), report_(report), cancel_(cancel),
          testEnd_(StepWait::Clock::now() +
                   std::chrono::milliseconds(static_cast<long long>(options.stepTimeoutMs) *
                                             TestLimitInSteps)) {}

    BrokerCheckResult run() {
        const CommParams& p = input_.params;
        host_ = p.value(QLatin1String(ParamName::MqttServerUrl)).trimmed();
        // A step that passes or is skipped returns true, and the first false stops the chain;
        // nothing was connected at MQTT level yet, so no disconnect step is reported.
        if (!resolve() || !connectTcp() || !handshakeTls() || !connectMqtt()) return result_;
        // Once connected, the test always ends with a clean disconnect.
        if (options_.whileConnected) {
            options_.whileConnected(session_);
            // The hook may have used up the whole test budget, so the deadline is moved to one
            // step time-out from now, which leaves the disconnect its own time.
            testEnd_ = StepWait::Clock::now() + std::chrono::milliseconds(options_.stepTimeoutMs);
        } else if (subscribe()) {
            publish();
        }
        disconnect();
        return result_;
    }

private:
    QString t(int index) const { return texts_.text(index); }

    // Each wait ends at the step time-out, at the shared test deadline or on cancel, whichever
    // comes first.
    StepWait stepWait() const { return StepWait(options_.stepTimeoutMs, testEnd_, cancel_); }

    void begin(BrokerStep step) { report_({step, StepOutcome::Running, {}}); }

    bool pass(BrokerStep step, const QStringList& details, bool warning = false) {
        report_({step, warning ? StepOutcome::Warning : StepOutcome::Ok, details});
        return true;
    }

    // Returns true like pass: a skipped step does not stop the chain, so with TLS off the test
    // goes on to the MQTT connect.
    bool skip(BrokerStep step, const QString& reason) {
        report_({step, StepOutcome::Skipped, {t(BrokerText::Skipped).arg(reason)}});
        return true;
    }

    // Only the first failure is recorded. A later disconnect failure after a failed subscribe
    // keeps Subscribe as failedStep, and it does not turn a Cancelled end into Failed.
    bool fail(BrokerStep step, const QStringList& details) {
        report_({step, StepOutcome::Failed, details});
        if (result_.end == BrokerCheckEnd::Passed) {
            result_.end = BrokerCheckEnd::Failed;
            result_.failedStep = step;
        }
        return false;
    }

    // Sets the end to Cancelled whatever it was before, and leaves failedStep as it stands.
    bool cancelled(BrokerStep step) {
        report_({step, StepOutcome::Skipped, {t(BrokerText::Cancelled)}});
        result_.end = BrokerCheckEnd::Cancelled;
        return false;
    }

    QString noAnswer() const {
        // Milliseconds are rounded up to whole seconds: 10000 gives 10, 1500 gives 2, and 1 gives
        // 1.
        return t(BrokerText::NoAnswer).arg((options_.stepTimeoutMs + 999) / 1000);
    }

    bool resolve() {
        begin(BrokerStep::Resolve);
        // The name is checked before any lookup, so a malformed host fails without waiting. On
        // success the addresses are kept for the TCP step.
        if (!isValidHostName(host_))
            return fail(BrokerStep::Resolve, {t(BrokerText::InvalidHost).arg(host_)});
        const ResolveResult found = resolveHost(host_, stepWait());
        switch (found.status) {
        case ResolveResult::Found:
            addresses_ = found.addresses;
            return pass(BrokerStep::Resolve,
                        {t(BrokerText::Found).arg(addresses_.join(QStringLiteral(", ")))});
        case ResolveResult::NotFound:
            // The resolver's reason, when there is one, is added in parentheses after the
            // not-found sentence.
            return fail(
                BrokerStep::Resolve,
                {t(BrokerText::NotFound).arg(host_) +
                 (found.reason.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(found.reason))});
        case ResolveResult::TimedOut:
            return fail(BrokerStep::Resolve, {noAnswer()});
        case ResolveResult::Cancelled:
            break;
        }
        return cancelled(BrokerStep::Resolve);
    }

    bool readPort() {
        const QString text = input_.params.value(QLatin1String(ParamName::MqttServerPort));
        bool ok = false;
        const int port = text.trimmed().toInt(&ok);
        // A port that is not a number, or is outside 1 to 65535 (for example "0", "70000" or ""),
        // is refused; the error text shows the raw value as configured.
        if (!ok || port < 1 || port > 65535) return false;
        port_ = static_cast<quint16>(port);
        return true;
    }

    bool connectTcp() {
        begin(BrokerStep::TcpConnect);
        if (!readPort())
            return fail(BrokerStep::TcpConnect,
                        {t(BrokerText::InvalidPort)
                             .arg(input_.params.value(QLatin1String(ParamName::MqttServerPort)))});
        // The leading :: calls the free function; unqualified, the name would find this member.
        const TcpConnectResult connection = ::connectTcp(addresses_, port_, stepWait());
        const QString where = QStringLiteral("%1:%2").arg(connection.address).arg(port_);
        switch (connection.status) {
        case TcpConnectResult::Connected:
            // This connection only proves reachability and is closed at once; only the address
            // that answered is kept, and the TLS step connects to that one address again.
            closeSocket(connection.socket);
            address_ = connection.address;
            return pass(BrokerStep::TcpConnect, {t(BrokerText::Connected).arg(where)});
        case TcpConnectResult::Refused:
            return fail(BrokerStep::TcpConnect, {t(BrokerText::Refused).arg(where)});
        case TcpConnectResult::Unreachable:
            return fail(BrokerStep::TcpConnect,
                        {t(BrokerText::Unreachable).arg(where, connection.reason)});
        case TcpConnectResult::TimedOut:
            return fail(BrokerStep::TcpConnect, {noAnswer()});
        case TcpConnectResult::Cancelled:
            break;
        }
        return cancelled(BrokerStep::TcpConnect);
    }

    // Picks the certificate names the configuration enables. The server CA is included only with
    // server authentication, and the client CA only when it is not empty. The client certificate,
    // key and password are included only with client authentication. Values are taken untrimmed.
    TlsFiles tlsFiles() const {
        const CommParams& p = input_.params;
        TlsFiles files;
        files.folder = certificatesFolder(input_.configurationDir);
        files.host = host_;
        // The names as the device image takes them: a name with blanks around it is not a
        // file name of the Certificates folder, for the image nor here.
        auto name = [&](const char* element) { return p.value(QLatin1String(element)); };
        if (p.flag(QLatin1String(ParamName::TlsEnableServerAuth)))
            files.trustedNames.append(name(ParamName::TlsServerAuthCertificate));
        if (p.flag(QLatin1String(ParamName::TlsEnableClientAuth))) {
            if (!name(ParamName::TlsClientCaCertificate).isEmpty())
                files.trustedNames.append(name(ParamName::TlsClientCaCertificate));
            files.clientCertificate = name(ParamName::TlsClientAuthCertificate);
            files.clientKey = name(ParamName::TlsClientAuthKey);
            files.keyPassword = p.value(QLatin1String(ParamName::TlsClientAuthKeyPassword));
        }
        return files;
    }

    bool handshakeTls() {
        begin(BrokerStep::TlsHandshake);
        // With TLS off the step is skipped and the test goes on unencrypted.
        if (!input_.params.flag(QLatin1String(ParamName::TlsEnable)))
            return skip(BrokerStep::TlsHandshake,
                        t(BrokerText::IsOff).arg(t(BrokerText::TlsPanelCaption)));
        const TlsFiles files = tlsFiles();
        // tls_ is kept as a member because connectSettings passes tls_.context.get() on to the
        // MQTT session, so the context must live as long as the run.
        tls_ = buildTlsSetup(files, texts_);
        if (!tls_.context) return fail(BrokerStep::TlsHandshake, {tls_.failure});

        const StepWait wait = stepWait();
        // The handshake runs on a new TCP connection to the address that answered before; the wait
        // object made above serves both this connection and the probe.
        const TcpConnectResult connection = ::connectTcp({address_}, port_, wait);
        if (connection.status == TcpConnectResult::Cancelled)
            return cancelled(BrokerStep::TlsHandshake);
        if (connection.status != TcpConnectResult::Connected)
            return fail(BrokerStep::TlsHandshake,
                        {t(BrokerText::HandshakeFailed).arg(connection.reason)});
        const TlsProbeResult probe = probeTls(connection.socket, files, tls_, wait, texts_);
        switch (probe.status) {
        case TlsProbeResult::Passed:
            return pass(BrokerStep::TlsHandshake, probe.details, probe.warning);
        case TlsProbeResult::Failed:
            return fail(BrokerStep::TlsHandshake, probe.details);
        case TlsProbeResult::TimedOut:
            return fail(BrokerStep::TlsHandshake, {noAnswer()});
        case TlsProbeResult::Cancelled:
            break;
        }
        return cancelled(BrokerStep::TlsHandshake);
    }

    MqttConnectSettings connectSettings() const {
        const CommParams& p = input_.params;
        MqttConnectSettings s;
        s.host = host_;
        s.port = port_;
        const QString configuredId = p.value(QLatin1String(ParamName::MqttClientId));
        // For example "plant1" becomes "plant1-test" with the default suffix. The configured
        // clean-session choice is used only with the exact identifier; otherwise the session is
        // always clean.
        s.clientId = options_.exactClientId ? configuredId : configuredId + options_.clientIdSuffix;
        s.cleanSession =
            options_.exactClientId ? p.flag(QLatin1String(ParamName::MqttCleanSession)) : true;
        // As the converter reads it: an integer, its low 16 bits, 0 when not a number.
        s.keepAliveSeconds =
            integerOr(p.value(QLatin1String(ParamName::MqttKeepAlive)), 0) & 0xFFFF;
        // libmosquitto takes no keep-alive below 5 s but 0; the broker treats both the same
        // within the few seconds of the test.
        if (s.keepAliveSeconds > 0 && s.keepAliveSeconds < 5) s.keepAliveSeconds = 5;
        s.username = p.value(QLatin1String(ParamName::MqttUsername));
        s.password = p.value(QLatin1String(ParamName::MqttPassword));
        if (p.flag(QLatin1String(ParamName::MqttWillFlag))) {
            MqttWill will;
            will.topic = p.value(QLatin1String(ParamName::MqttWillTopicName));
            will.message = p.value(QLatin1String(ParamName::MqttWillMessage)).toUtf8();
            // A negative index from the QoS parameter is raised to 0.
            will.qos = std::max(0, p.index(QLatin1String(ParamName::MqttWillQos)));
            will.retained = p.flag(QLatin1String(ParamName::MqttWillRetained));
            s.will = will;
        }
        s.tls = tls_.context.get();
        s.maxInboundPayload = options_.maxInboundPayload;
        return s;
    }

    bool connectMqtt() {
        using namespace BrokerText;
        begin(BrokerStep::MqttConnect);
        const MqttConnectSettings settings = connectSettings();
        // Every outcome but Answered ends the step; only an answered CONNECT goes on to the
        // return-code check.
        switch (session_.connect(settings, stepWait())) {
        case MqttSession::Wait::Answered:
            break;
        case MqttSession::Wait::TimedOut:
            return fail(BrokerStep::MqttConnect, {noAnswer()});
        case MqttSession::Wait::ConnectionLost:
            return fail(BrokerStep::MqttConnect, {t(ConnectionClosed).arg(session_.error())});
        case MqttSession::Wait::NotSent:
            return fail(BrokerStep::MqttConnect, {session_.error()});
        case MqttSession::Wait::Cancelled:
            return cancelled(BrokerStep::MqttConnect);
        }
        const int code = session_.connackCode();
        if (code != 0) {
            // Return codes 1 to 5 have their own sentences, so code 5 reads text
            // FirstConnackMeaning + 4. Any other non-zero code is shown as its number.
            const QString meaning =
                code >= 1 && code <= 5 ? t(FirstConnackMeaning + code - 1) : QString::number(code);
            return fail(BrokerStep::MqttConnect, {t(ConnectRefused).arg(meaning)});
        }
        QStringList details{t(Accepted).arg(settings.clientId)};
        if (options_.exactClientId) details.append(t(ExactClientId));
        // Connecting with the exact configured identifier passes as a warning, and the detail
        // lines say so.
        return pass(BrokerStep::MqttConnect, details, options_.exactClientId);
    }

    // The subscribe rules as the converter takes them (empty rows were skipped when the file
    // was read), line breaks removed; a rule the converter cannot subscribe is listed apart.
    QList<QPair<QString, int>> subscribeFilters(QStringList& invalid) const {
        QList<QPair<QString, int>> filters;
        for (const SubscribeRule& rule : input_.subscribeRules) {
            const QString topic = withoutLineBreaks(rule.topic);
            const int qos = readRuleNumber(rule.qos).value_or(-1);
            // Blankness is tested on the topic as written, while the topic listed or subscribed
            // has its line breaks removed. A QoS that is not a number reads as -1, so it lands in
            // invalid together with 3 or -2.
            if (isBlankTopic(rule.topic) || qos < 0 || qos > 2)
                invalid.append(topic);
            else
                filters.append({topic, qos});
        }
        return filters;
    }

    bool subscribe() {
        using namespace BrokerText;
        begin(BrokerStep::Subscribe);
        QStringList invalid;
        const QList<QPair<QString, int>> filters = subscribeFilters(invalid);
        // The step is skipped only when there are no rules at all. With only invalid rules it goes
        // on with no requests and fails on the refusals.
        if (filters.isEmpty() && invalid.isEmpty())
            return skip(BrokerStep::Subscribe, t(NoSubscribeRules));

        // One request per topic, or all at once; libmosquitto gives one request a single
        // QoS, so "all at once" is one request per QoS the rules use.
        QList<QList<QPair<QString, int>>> requests;
        // For example rules a/0, b/1 and c/0 give the requests [a], [b], [c] one per topic, or [a,
        // c] and [b] when grouped by QoS.
        if (input_.params.flag(QLatin1String(ParamName::MqttEnableSingleSubscribe))) {
            for (const auto& f : filters)
                requests.append({f});
        } else {
            for (int qos = 0; qos <= 2; ++qos) {
                QList<QPair<QString, int>> group;
                for (const auto& f : filters)
                    if (f.second == qos) group.append(f);
                if (!group.isEmpty()) requests.append(group);
            }
        }

        // Refusals first: they are what the installer must act on.
        QStringList refusals, grants;
        for (const QString& topic : invalid)
            refusals.append(t(SubscribeRefused).arg(topic));
        for (const auto& request : requests) {
            QList<int> granted;
            // A time-out or lost connection stops at that request. The failure lists the refusals
            // so far, then the reason, then the grants so far.
            const MqttSession::Wait answer = session_.subscribe(request, stepWait(), granted);
            if (answer == MqttSession::Wait::Cancelled) return cancelled(BrokerStep::Subscribe);
            if (answer == MqttSession::Wait::TimedOut)
                return fail(BrokerStep::Subscribe, refusals + QStringList{noAnswer()} + grants);
            if (answer == MqttSession::Wait::ConnectionLost)
                return fail(BrokerStep::Subscribe,
                            refusals + QStringList{t(ConnectionClosed).arg(session_.error())} +
                                grants);
            for (int i = 0; i < request.size(); ++i) {
                // A granted list shorter than the request counts the missing entries as refused,
                // as does any granted value outside 0 to 2.
                const int qos = i < granted.size() ? granted[i] : SubscribeFailure;
                if (qos == SubscribeFailure || qos < 0 || qos > 2)
                    refusals.append(t(SubscribeRefused).arg(request[i].first));
                else
                    grants.append(t(Granted).arg(request[i].first).arg(qos));
            }
        }
        if (!refusals.isEmpty()) return fail(BrokerStep::Subscribe, refusals + grants);
        return pass(BrokerStep::Subscribe, grants);
    }

    void publish() {
        using namespace BrokerText;
        // When publishing is not asked for, the step is not even begun, so no Running or outcome
        // is reported for it.
        if (!options_.publish) return; // never sent unasked: it reaches real systems
        begin(BrokerStep::Publish);
        const CommParams& p = input_.params;
        if (!p.flag(QLatin1String(ParamName::MqttPublishTopicConnection))) {
            skip(BrokerStep::Publish, t(IsOff).arg(t(PublishConnectionCaption)));
            return;
        }
        const QString topic = p.value(QLatin1String(ParamName::MqttConnectionTopicName));
        switch (session_.publish(
            topic, p.value(QLatin1String(ParamName::MqttConnectionMessage)).toUtf8(),
            p.flag(QLatin1String(ParamName::MqttConnectionRetained)), stepWait())) {
        case MqttSession::Wait::Answered:
            pass(BrokerStep::Publish, {t(Sent).arg(topic)});
            return;
        case MqttSession::Wait::TimedOut:
            fail(BrokerStep::Publish, {noAnswer()});
            return;
        case MqttSession::Wait::ConnectionLost:
        case MqttSession::Wait::NotSent:
            fail(BrokerStep::Publish, {t(ConnectionClosed).arg(session_.error())});
            return;
        case MqttSession::Wait::Cancelled:
            cancelled(BrokerStep::Publish);
            return;
        }
    }

    void disconnect() {
        begin(BrokerStep::Disconnect);
        // A connection already lost, for example during subscribe, fails this step with the
        // session's error text instead of sending DISCONNECT.
        if (!session_.isConnected()) {
            fail(BrokerStep::Disconnect, {t(BrokerText::ConnectionClosed).arg(session_.error())});
            return;
        }
        // Also after a cancel: leaving without DISCONNECT would make the broker send the will.
        const StepWait wait(options_.stepTimeoutMs, testEnd_, nullptr);
        // The null cancel pointer means a cancel cannot cut this wait short; only the step
        // time-out and the test deadline bound it.
        switch (session_.disconnect(wait)) {
        case MqttSession::Wait::Answered:
            pass(BrokerStep::Disconnect, {});
            return;
        case MqttSession::Wait::TimedOut:
            fail(BrokerStep::Disconnect, {noAnswer()});
            return;
        case MqttSession::Wait::ConnectionLost:
        case MqttSession::Wait::NotSent:
        case MqttSession::Wait::Cancelled:
            fail(BrokerStep::Disconnect, {t(BrokerText::ConnectionClosed).arg(session_.error())});
            return;
        }
    }

    // Held by reference: runBrokerCheck keeps the input, options, texts and sink alive for the
    // run.
    const BrokerCheckInput& input_;
    const BrokerCheckOptions& options_;
    const TextTable& texts_;
    const std::function<void(const BrokerStepReport&)>& report_;
    const std::atomic<bool>* cancel_;
    StepWait::Clock::time_point testEnd_;

    // Starts as Passed, and only fail and cancelled change it.
    BrokerCheckResult result_;
    QString host_;
    QStringList addresses_;
    QString address_;
    quint16 port_ = 0;
    TlsSetup tls_;
    // The session lives as long as the run; run reaches disconnect on every path once connectMqtt
    // has succeeded.
    MqttSession session_;
};

} // namespace

BrokerCheckInput brokerCheckInput(const QString& configurationDir, const CommParams& params) {
    BrokerCheckInput input;
    input.params = params;
    input.configurationDir = configurationDir;
    // Only the subscribe table of the topic file is kept; an unreadable file throws from here
    // before any test runs.
    input.subscribeRules =
        readTopicFile(ConfigurationFiles::of(configurationDir).mqttSetTopic).table.subscribe;
    return input;
}

BrokerCheckResult runBrokerCheck(const BrokerCheckInput& input, const BrokerCheckOptions& options,
                                 const TextTable& texts,
                                 const std::function<void(const BrokerStepReport&)>& report,
                                 const std::atomic<bool>* cancel) {
    // An empty report is replaced by a no-op, so every report_ call has a target; sink outlives
    // the run, which holds it by reference.
    const std::function<void(const BrokerStepReport&)> sink =
        report ? report : [](const BrokerStepReport&) {};
    return BrokerCheckRun(input, options, texts, sink, cancel).run();
}

QString brokerStepName(BrokerStep step, const TextTable& texts) {
    // The step's enum value is an offset from FirstStepName, so Disconnect (6) reads text 1809.
    return texts.text(BrokerText::FirstStepName + static_cast<int>(step));
}

QString brokerCheckSummary(const BrokerCheckResult& result, const TextTable& texts) {
    switch (result.end) {
    case BrokerCheckEnd::Passed:
        return texts.text(BrokerText::AllPassed);
    case BrokerCheckEnd::Failed:
        // failedStep is always set together with Failed, by fail().
        return texts.text(BrokerText::FailedAt).arg(brokerStepName(*result.failedStep, texts));
    case BrokerCheckEnd::Cancelled:
        break;
    }
    return texts.text(BrokerText::Cancelled);
}

QString brokerCheckClientId(const QString& configured, bool exact) {
    // Appends a fixed "-test", the same as the default clientIdSuffix in BrokerCheckOptions.
    return exact ? configured : configured + QStringLiteral("-test");
}
