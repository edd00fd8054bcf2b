/*
 * Runs the monitor's broker connection on a thread of its own. start() launches run(), which
 * repeats runOnce() connections, with growing waits between them when reconnection is on. Each
 * connection reuses the broker check's steps. Once connected, whileConnected subscribes to the
 * router's filters, decodes incoming messages through the store, hands them over in batches, and
 * sends test values that other threads queued under sendMutex_. failure_ holds the first reason a
 * connection ended and decides whether run() tries again; at the end, queued sends are reported as
 * unsent and callbacks.ended gets that reason.
 */
#include "monitor/monitor_session.h"

#include "broker/mqtt_session.h"
#include "common/text_index.h"
#include "configuration/broker_readiness.h"
#include "monitor/topic_filter.h"
#include "params/param_names.h"

#include <QDateTime>

#include <chrono>

namespace {

// How long one wait for the broker's traffic lasts before queued sends and the stop
// request are looked at.
constexpr int ServiceSliceMs = 20;
// Received messages are handed to the store at the latest after this long or this many.
constexpr qint64 BatchMs = 20;
constexpr qsizetype MaxBatch = 512;

qint64 nowMs() {
    return QDateTime::currentMSecsSinceEpoch();
}

BrokerCheckInput connectionInput(const MonitorConfiguration& c) {
    BrokerCheckInput input;
    input.params = c.params;
    input.configurationDir = c.configurationDir;
    return input; // no subscribe rules: the broker test's subscribe step does not run
}

BrokerCheckOptions connectionOptions(int stepTimeoutMs, const char* clientIdSuffix,
                                     std::function<void(MqttSession&)> whileConnected,
                                     qint64 maxInboundPayload) {
    BrokerCheckOptions o;
    o.maxInboundPayload = maxInboundPayload;
    o.stepTimeoutMs = stepTimeoutMs;
    o.clientIdSuffix = QString::fromLatin1(clientIdSuffix);
    o.whileConnected = std::move(whileConnected);
    return o;
}

// The step timeout and the deadline both come from the same count taken now, so each call starts a
// fresh wait. The cancel flag may be null, as it is for publishes.
StepWait waitFor(int stepTimeoutMs, const std::atomic<bool>* cancel) {
    return StepWait(stepTimeoutMs,
                    StepWait::Clock::now() + std::chrono::milliseconds(stepTimeoutMs), cancel);
}

// libmosquitto words a plain loss "The connection was lost.", which the text says already.
QString lostReason(const MqttSession& session, const TextTable& texts) {
    const QString reason = session.error().trimmed();
    // An empty error or the library's plain loss message gets the plain text; any other error is
    // quoted inside the connection-lost text.
    if (reason.isEmpty() || reason == QLatin1String("The connection was lost."))
        return texts.text(TextConnectionLostPlain);
    return texts.text(MonitorText::ConnectionLost).arg(reason);
}

QString waitFailure(MqttSession::Wait wait, const MqttSession& session, int stepTimeoutMs,
                    const TextTable& texts) {
    switch (wait) {
    case MqttSession::Wait::TimedOut:
        // The timeout is shown in whole seconds, rounded up: 1500 ms gives 2 and 1000 ms gives 1.
        return texts.text(BrokerText::NoAnswer).arg((stepTimeoutMs + 999) / 1000);
    case MqttSession::Wait::NotSent:
        return texts.text(MonitorText::SendRefused).arg(session.error());
    // Callers pass only failed waits. A loss or a cancel uses the connection-loss wording below;
    // only a timeout and a refused send have texts of their own.
    case MqttSession::Wait::ConnectionLost:
    case MqttSession::Wait::Cancelled:
    case MqttSession::Wait::Answered:
        break;
    }
    return lostReason(session, texts);
}

SendResult publishPlan(MqttSession& session, const SendPlan& plan, int stepTimeoutMs,
                       const TextTable& texts) {
    SendResult result;
    result.plan = plan;
    const MqttSession::Wait w = session.publishAcknowledged(
        plan.topic, plan.payload, plan.qos, plan.retained, waitFor(stepTimeoutMs, nullptr));
    // The time is taken after the wait, so it marks when the broker answered or when the wait gave
    // up.
    result.ms = nowMs();
    result.sent = w == MqttSession::Wait::Answered;
    if (!result.sent) result.reason = waitFailure(w, session, stepTimeoutMs, texts);
    return result;
}

} // namespace

QString stepFailure(const BrokerStepReport& report, const TextTable& texts) {
    return QStringLiteral("%1: %2").arg(brokerStepName(report.step, texts),
                                        report.details.join(QStringLiteral("; ")));
}

MonitorSession::MonitorSession(MonitorConfiguration configuration, MonitorStore& store,
                               const TextTable& texts, int stepTimeoutMs)
    : configuration_(std::move(configuration)), store_(store), texts_(texts),
      stepTimeoutMs_(stepTimeoutMs) {}

MonitorSession::~MonitorSession() {
    // stop() must come before wait(). Otherwise the join would block until the connection ended by
    // itself.
    stop();
    wait();
}

void MonitorSession::start() {
    // A previous thread is joined before thread_ is assigned again, because assigning over a
    // joinable std::thread calls std::terminate.
    wait();
    stop_ = false;
    running_ = true;
    failure_.clear();
    thread_ = std::thread([this] { run(); });
}

void MonitorSession::stop() {
    stop_ = true;
}

void MonitorSession::wait() {
    if (thread_.joinable()) thread_.join();
}

void MonitorSession::send(const SendPlan& plan) {
    const std::lock_guard lock(sendMutex_);
    sendQueue_.append(plan);
}

// Doubles from the first delay once per attempt after the first, then clamps at the last. Attempt
// 1 gives 1000 and attempt 3 gives 4000. Attempt 6 reaches 32000, which is clamped to 30000; zero
// or negative attempts give 1000.
int MonitorSession::reconnectDelayMs(int attempt) {
    int delay = FirstReconnectDelayMs;
    for (int i = 1; i < attempt && delay < LastReconnectDelayMs; ++i)
        delay *= 2;
    return std::min(delay, LastReconnectDelayMs);
}

void MonitorSession::pause(int ms) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    // Sleeps in 20 ms slices, so stop() ends a reconnect wait within about one slice instead of
    // after as much as 30 s.
    while (!stop_ && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(ServiceSliceMs));
}

void MonitorSession::run() {
    int attempt = 0;
    bool everSubscribed = false;
    // Without the broker's address no try can succeed: the fields to fill in, no retrying.
    const QStringList missing = brokerFieldsMissing(configuration_.params);
    // Only a missing server address ends the session before any try. Other missing fields do not
    // stop the first connection here.
    if (missing.contains(QLatin1String(ParamName::MqttServerUrl)))
        failure_ = texts_.text(TextMonitorBrokerFieldsMissing)
                       .arg(brokerFieldCaptions(missing, texts_).join(QStringLiteral(", ")));
    // A failure set before the loop means runOnce never runs, and the session ends straight away
    // with that reason.
    while (failure_.isEmpty()) {
        const bool subscribed = runOnce();
        // A connection that got as far as subscribing resets the attempt count, so the next loss
        // starts again from the first delay.
        if (subscribed) {
            attempt = 0;
            everSubscribed = true;
        }
        // A connection that ended without a failure, as after stop(), ends the session just as a
        // stop request or reconnection being off does.
        if (stop_ || !reconnect_ || failure_.isEmpty()) break;
        ++attempt;
        const int delay = reconnectDelayMs(attempt);
        if (callbacks.reconnecting) callbacks.reconnecting(failure_, delay, attempt);
        pause(delay);
        if (stop_) {
            failure_.clear(); // ended by the user while waiting
            break;
        }
        failure_.clear();
        if (everSubscribed) subscribed_ = false;
    }
    // Sends still queued never went out.
    QList<SendPlan> unsent;
    {
        const std::lock_guard lock(sendMutex_);
        // The queue is taken under the lock and reported outside it, so the sent callback never
        // runs while sendMutex_ is held.
        unsent.swap(sendQueue_);
    }
    for (const SendPlan& plan : unsent)
        if (callbacks.sent)
            callbacks.sent({plan, nowMs(), false, texts_.text(MonitorText::Stopped)});
    // running_ is cleared before the ended callback runs, so isRunning() is already false inside
    // it.
    running_ = false;
    if (callbacks.ended) callbacks.ended(failure_);
}

bool MonitorSession::runOnce() {
    // Cleared on each try so that the return value reflects only this connection.
    subscribed_ = false;
    const BrokerCheckResult result = runBrokerCheck(
        connectionInput(configuration_),
        // A payload the monitor would not read is not taken in whole either.
        connectionOptions(
            stepTimeoutMs_, ClientIdSuffix, [this](MqttSession& s) { whileConnected(s); },
            MaxDecodedPayload),
        texts_,
        [this](const BrokerStepReport& report) {
            // Only the first failed step sets the reason; later failed steps still reach
            // callbacks.step.
            if (report.outcome == StepOutcome::Failed && failure_.isEmpty())
                failure_ = stepFailure(report, texts_);
            if (callbacks.step) callbacks.step(report);
        },
        &stop_);
    // A check that failed without any failed step report still gets a reason from its summary. A
    // reason already set by a step report or by whileConnected is kept.
    if (result.end == BrokerCheckEnd::Failed && failure_.isEmpty())
        failure_ = brokerCheckSummary(result, texts_);
    return subscribed_;
}

void MonitorSession::whileConnected(MqttSession& session) {
    // Messages are decoded as they come and handed over in batches: the store is taken once
    // per batch, not once per message, and the callbacks see them in order right after.
    QList<MonitorEvent> batch;
    batch.reserve(MaxBatch);
    // The receive time of the batch's first message; the 20 ms limit is counted from it.
    qint64 batchStartMs = 0;
    auto handOver = [&] {
        if (batch.isEmpty()) return;
        store_.record(batch);
        if (callbacks.event)
            for (const MonitorEvent& e : batch)
                callbacks.event(e);
        batch.clear(); // keeps its room for the next batch
    };
    session.onMessage = [&](const char* topic, const QByteArray& payload, bool retained) {
        const qint64 ms = nowMs();
        // Only the first message of a batch sets its start time; later ones just append their
        // decoded event.
        if (batch.isEmpty()) batchStartMs = ms;
        batch.append(store_.decodeReceived(QByteArrayView(topic), payload, retained, ms));
    };
    session.onOversized = [&](const char* topic, qint64 size, bool retained) {
        const qint64 ms = nowMs();
        if (batch.isEmpty()) batchStartMs = ms;
        batch.append(store_.decodeOversized(QByteArrayView(topic), size, retained, ms));
    };
    struct Detach { // the handlers refer to this frame: they go with it
        MqttSession& session;
        ~Detach() {
            session.onMessage = nullptr;
            session.onOversized = nullptr;
        }
    } detach{session};
    // A failed or cancelled subscription ends this connection. failure_, which subscribe sets
    // unless it was cancelled, then decides whether run() tries again.
    if (!subscribe(session)) return;
    subscribed_ = true;
    // The gap is closed only once subscribed, so it spans the whole time no message could arrive,
    // including the reconnect wait and the connection steps.
    if (store_.gapOpen()) { // subscribed again after a loss
        store_.closeGap(nowMs());
        ++reconnections_;
        if (callbacks.reconnected) callbacks.reconnected(reconnections_);
    }
    while (!stop_) {
        const MqttSession::Wait w = session.service(ServiceSliceMs);
        // Checked after every slice, not only when a message comes. A batch started at 100 ms is
        // handed over at the first check at or after 120 ms, even if no further message arrives.
        // An empty batch makes handOver return at once.
        if (batch.size() >= MaxBatch || nowMs() - batchStartMs >= BatchMs) handOver();
        if (w == MqttSession::Wait::ConnectionLost) {
            handOver();
            failure_ = lostReason(session, texts_);
            // A gap is opened only when a retry will follow, so a session without reconnection
            // leaves no gap open.
            if (reconnect_) store_.openGap(nowMs());
            return;
        }
        // Queued sends go out between service slices, on the same thread that receives.
        sendQueued(session);
    }
    // Messages still in the batch when stop() comes are recorded before the handlers are detached.
    handOver();
}

bool MonitorSession::subscribe(MqttSession& session) {
    using namespace BrokerText;
    if (callbacks.step) callbacks.step({BrokerStep::Subscribe, StepOutcome::Running, {}});
    QStringList grants, refusals;
    // One request per QoS (libmosquitto gives a request one QoS for all its filters).
    auto request = [&](const QList<QPair<QString, int>>& filters, QStringList& refused) {
        // Filters are grouped by QoS, with a negative QoS counted as 0. Filters a/# at -1 and b at
        // 0 go in the QoS 0 request, and c at 2 goes in a request of its own.
        for (int qos = 0; qos <= 2; ++qos) {
            QList<QPair<QString, int>> group;
            for (const auto& f : filters)
                if (std::max(f.second, 0) == qos) group.append({f.first, qos});
            if (group.isEmpty()) continue;
            QList<int> granted;
            const MqttSession::Wait w =
                session.subscribe(group, waitFor(stepTimeoutMs_, &stop_), granted);
            if (w != MqttSession::Wait::Answered) {
                // A cancel by stop() returns without a failure, so run() does not try again.
                if (w != MqttSession::Wait::Cancelled)
                    failure_ = stepFailure({BrokerStep::Subscribe,
                                            StepOutcome::Failed,
                                            {waitFailure(w, session, stepTimeoutMs_, texts_)}},
                                           texts_);
                return false;
            }
            for (qsizetype i = 0; i < group.size(); ++i) {
                // A missing grant counts as 0x80, the MQTT subscribe failure code. Any value
                // outside 0 to 2 is a refusal.
                const int g = i < granted.size() ? granted[i] : 0x80;
                if (g < 0 || g > 2)
                    refused.append(group[i].first);
                else
                    grants.append(texts_.text(Granted).arg(group[i].first).arg(g));
            }
        }
        return true;
    };
    QStringList refusedPrefixes;
    if (!request(store_.router().subscriptions(), refusedPrefixes)) return false;
    // A broker that refuses a prefix may still allow the rules' own topics.
    QList<QPair<QString, int>> ownTopics;
    // For each refused filter, collects the watched rules whose own topic it covers, each topic
    // once. With a/# refused, rules on a/x and a/y are requested as a/x and a/y at their own QoS.
    for (const QString& prefix : refusedPrefixes)
        for (qsizetype i = 0; i < store_.rules().size(); ++i) {
            const MonitorRule& r = store_.rules()[i];
            if (store_.router().watches(static_cast<int>(i)) && r.topic != prefix &&
                filterCovers(prefix, r.topic)) {
                bool listed = false;
                for (const auto& t : ownTopics)
                    listed = listed || t.first == r.topic;
                if (!listed) ownTopics.append({r.topic, r.qos});
            }
        }
    // A refused filter stays in the report only when none of the topics under it were asked for
    // again. The second request adds its own refusals to refusedTopics itself.
    QStringList refusedTopics = refusedPrefixes;
    if (!ownTopics.isEmpty()) {
        refusedTopics.clear();
        for (const QString& prefix : refusedPrefixes) {
            bool replaced = false;
            for (const auto& t : ownTopics)
                replaced = replaced || filterCovers(prefix, t.first);
            if (!replaced) refusedTopics.append(prefix);
        }
        if (!request(ownTopics, refusedTopics)) return false;
    }
    for (const QString& topic : refusedTopics)
        refusals.append(texts_.text(SubscribeRefused).arg(topic));
    // The step fails only when nothing at all was granted; refusals alongside at least one grant
    // give a warning.
    if (grants.isEmpty()) {
        const BrokerStepReport report{BrokerStep::Subscribe, StepOutcome::Failed, refusals};
        failure_ = stepFailure(report, texts_);
        if (callbacks.step) callbacks.step(report);
        return false;
    }
    if (callbacks.step)
        callbacks.step({BrokerStep::Subscribe,
                        refusals.isEmpty() ? StepOutcome::Ok : StepOutcome::Warning,
                        refusals + grants});
    return true;
}

void MonitorSession::sendQueued(MqttSession& session) {
    QList<SendPlan> plans;
    {
        const std::lock_guard lock(sendMutex_);
        // Swapping under the lock empties the queue at once. Publishing then happens outside the
        // lock, so send() from other threads is not held up by a slow acknowledgement.
        plans.swap(sendQueue_);
    }
    for (const SendPlan& plan : plans) {
        // Each plan waits for its own acknowledgement, up to the step timeout, before the next one
        // is sent.
        const SendResult result = publishPlan(session, plan, stepTimeoutMs_, texts_);
        if (callbacks.sent) callbacks.sent(result);
    }
}

SendResult sendTestValue(const MonitorConfiguration& configuration, const SendPlan& plan,
                         const TextTable& texts, int stepTimeoutMs,
                         const std::function<void(const BrokerStepReport&)>& step) {
    SendResult result;
    result.plan = plan;
    // Tells whether the connection reached the publish. If it did not, the result carries the
    // first failed step's reason.
    bool published = false;
    QString failure;
    runBrokerCheck(connectionInput(configuration),
                   // Nothing the broker sends is read: no message is taken in whole.
                   connectionOptions(
                       stepTimeoutMs, SendClientIdSuffix,
                       [&](MqttSession& session) {
                           // The publish outcome replaces the result as a whole, including its
                           // time and reason.
                           result = publishPlan(session, plan, stepTimeoutMs, texts);
                           published = true;
                       },
                       0),
                   texts, [&](const BrokerStepReport& report) {
                       if (report.outcome == StepOutcome::Failed && failure.isEmpty())
                           failure = stepFailure(report, texts);
                       if (step) step(report);
                   });
    if (!published) {
        result.ms = nowMs();
        result.sent = false;
        result.reason = failure;
    }
    return result;
}
