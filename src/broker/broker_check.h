#pragma once

#include "params/comm_params.h"
#include "topics/topic_table.h"

#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <optional>

class MqttSession;
class TextTable;

// The steps of the broker connection test, in the order they run.
enum class BrokerStep {
    Resolve,
    TcpConnect,
    TlsHandshake,
    MqttConnect,
    Subscribe,
    Publish,
    Disconnect
};
constexpr int BrokerStepCount = 7;

enum class StepOutcome {
    Running, // the step has begun
    Ok,
    Warning, // passed, with something the installer should know
    Failed,
    Skipped, // not needed by the configuration (TLS off...), or the test was cancelled
};

struct BrokerStepReport {
    BrokerStep step;
    StepOutcome outcome;
    QStringList details; // one sentence each, in the language of the text table
};

struct BrokerCheckOptions {
    static constexpr int DefaultStepTimeoutMs = 10000;
    int stepTimeoutMs = DefaultStepTimeoutMs;
    // Publish the connection message; it reaches real systems, so it is never sent unasked.
    bool publish = false;
    // Connect with the configured client identifier (and clean-session choice) instead of
    // the identifier with "-test" and a clean session.
    bool exactClientId = false;
    // Appended to the configured client identifier unless exactClientId.
    QString clientIdSuffix = QStringLiteral("-test");
    // When set, runs on the test's thread once the MQTT connection stands, in place of the
    // subscribe and publish steps (for a session that stays connected); the disconnect
    // step follows when it returns.
    std::function<void(MqttSession&)> whileConnected;
    // See MqttConnectSettings::maxInboundPayload.
    qint64 maxInboundPayload = -1;
};

// What the test connects with: the parameter values (saved or not), the configuration
// folder whose Certificates folder holds the TLS files, and the subscribe rules.
struct BrokerCheckInput {
    CommParams params;
    QString configurationDir;
    QList<SubscribeRule> subscribeRules;
};

// The input for the values given and the configuration in configurationDir, its subscribe rules
// read from MQTT_Set_Topic.xml as the topic editor shows them. Throws AppError when that
// file cannot be read.
BrokerCheckInput brokerCheckInput(const QString& configurationDir, const CommParams& params);

enum class BrokerCheckEnd { Passed, Failed, Cancelled };

struct BrokerCheckResult {
    BrokerCheckEnd end = BrokerCheckEnd::Passed;
    std::optional<BrokerStep> failedStep;
};

// Connects to the configured broker as the converter does, step by step. Every step is
// reported twice through `report`: Running when it begins, then its outcome. Each wait is
// bounded by the step time-out, and the whole test by a few step time-outs. Once a step
// fails, no further step runs except a clean disconnect when the MQTT connection stands
// (so the broker does not send the will). `cancel`, when set, ends the test within a
// fraction of a second; it may be set from another thread.
BrokerCheckResult runBrokerCheck(const BrokerCheckInput& input, const BrokerCheckOptions& options,
                                 const TextTable& texts,
                                 const std::function<void(const BrokerStepReport&)>& report,
                                 const std::atomic<bool>* cancel = nullptr);

QString brokerStepName(BrokerStep step, const TextTable& texts);
// The closing sentence: every step passed, the step that failed, or cancelled.
QString brokerCheckSummary(const BrokerCheckResult& result, const TextTable& texts);

// The client identifier the test connects with.
QString brokerCheckClientId(const QString& configured, bool exact);
