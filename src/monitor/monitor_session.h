#pragma once

#include "broker/broker_check.h"
#include "monitor/monitor_configuration.h"
#include "monitor/monitor_store.h"
#include "monitor/test_value.h"

#include <QList>
#include <QString>

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>

// One live connection of the monitor: it connects as the broker connection test does (the
// same steps, TLS files and credentials; the client identifier ends in "-monitor"),
// subscribes to the router's filters and records every message in the store, decoded on
// its own thread and handed over in batches (at the latest after 20 ms), so that the store
// is taken once per batch. Test values queued with send() go out through the same
// connection.
class MonitorSession {
public:
    // The callbacks run on the session's thread; set them before start().
    struct Callbacks {
        std::function<void(const BrokerStepReport&)> step; // the connection's steps
        std::function<void(const MonitorEvent&)> event;    // each message, once recorded
        std::function<void(const SendResult&)> sent;       // each test value
        // The session has ended: reason empty when stop() asked for it.
        std::function<void(const QString& reason)> ended;
        // With reconnection on: the connection failed or was lost for `reason`; the next try
        // starts after delayMs. `attempt` counts the tries since the last good connection.
        std::function<void(const QString& reason, int delayMs, int attempt)> reconnecting;
        // With reconnection on: subscribed again after a loss (`reconnections` so far).
        std::function<void(int reconnections)> reconnected;
    };

    // The waits before the tries after a loss: doubled from the first up to the last.
    static constexpr int FirstReconnectDelayMs = 1000;
    static constexpr int LastReconnectDelayMs = 30000;
    static int reconnectDelayMs(int attempt);

    static constexpr const char* ClientIdSuffix = "-monitor";

    MonitorSession(MonitorConfiguration configuration, MonitorStore& store, const TextTable& texts,
                   int stepTimeoutMs = BrokerCheckOptions::DefaultStepTimeoutMs);
    ~MonitorSession(); // stops and waits for the thread

    Callbacks callbacks;

    // When the connection fails or is lost, try again (after a growing wait, see
    // reconnectDelayMs) instead of ending, until stop(). Set it before start().
    void setReconnect(bool reconnect) { reconnect_ = reconnect; }
    int reconnections() const { return reconnections_; }

    void start();
    // Asks the session to end (disconnecting cleanly); returns at once. Thread-safe.
    void stop();
    // Waits for the thread to end.
    void wait();
    bool isRunning() const { return running_; }
    // Queues a test value; its outcome comes through callbacks.sent. Thread-safe.
    void send(const SendPlan& plan);

private:
    void run();
    // One connection from its first step to its end; true when it got as far as subscribing.
    bool runOnce();
    // Waits ms unless stop() comes first.
    void pause(int ms);
    void whileConnected(MqttSession& session);
    bool subscribe(MqttSession& session);
    void sendQueued(MqttSession& session);

    MonitorConfiguration configuration_;
    MonitorStore& store_;
    const TextTable texts_;
    const int stepTimeoutMs_;
    std::atomic<bool> stop_ = false;
    std::atomic<bool> running_ = false;
    std::thread thread_;
    std::mutex sendMutex_;
    QList<SendPlan> sendQueue_;
    QString failure_;
    bool reconnect_ = false;
    bool subscribed_ = false;
    std::atomic<int> reconnections_ = 0;
};

// The client identifier's ending of sendTestValue: its own, so that sending does not throw a
// running monitor off the broker.
inline constexpr const char* SendClientIdSuffix = "-send";

// A test value sent on a connection of its own (the command line's send): connects as the
// broker test does (client identifier with "-send"), publishes, waits for the broker's
// acknowledgement (QoS 1 and 2) or for the packet to leave (QoS 0) and disconnects. `step` receives
// the connection's steps.
SendResult sendTestValue(const MonitorConfiguration& configuration, const SendPlan& plan,
                         const TextTable& texts, int stepTimeoutMs,
                         const std::function<void(const BrokerStepReport&)>& step = {});

// The reason a broker test step report gives, in one line ("MQTT connection: refused: not
// authorised"), for the connection failures of the monitor and the sender.
QString stepFailure(const BrokerStepReport& report, const TextTable& texts);
