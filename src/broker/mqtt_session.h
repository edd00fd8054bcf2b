#pragma once

#include "broker/step_wait.h"

#include <QHash>
#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

typedef struct ssl_ctx_st SSL_CTX;
class InboundRelay;

struct MqttWill {
    QString topic;
    QByteArray message;
    int qos = 0;
    bool retained = false;
};

struct MqttConnectSettings {
    QString host;
    int port = 1883;
    QString clientId;
    bool cleanSession = true;
    int keepAliveSeconds = 0;
    QString username; // none when empty
    QString password;
    std::optional<MqttWill> will;
    SSL_CTX* tls = nullptr; // plain TCP when null
    // When not negative: a message whose payload is larger never reaches
    // libmosquitto whole (see InboundRelay); onOversized names it instead.
    qint64 maxInboundPayload = -1;
};

// One MQTT 3.1.1 connection through libmosquitto, driven step by step from the calling
// thread: every call waits for the broker's answer within its StepWait.
class MqttSession {
public:
    // NotSent: the request could not be made (a value libmosquitto does not take); error() says
    // which and why.
    enum class Wait { Answered, TimedOut, Cancelled, ConnectionLost, NotSent };

    MqttSession();
    ~MqttSession();
    MqttSession(const MqttSession&) = delete;
    MqttSession& operator=(const MqttSession&) = delete;

    // Sends CONNECT and waits for CONNACK. On Answered, connackCode() holds the return code
    // (0 accepted). On ConnectionLost or a setup error, error() says why.
    Wait connect(const MqttConnectSettings& settings, const StepWait& wait);
    int connackCode() const { return connack_; }
    QString error() const { return error_; }
    bool isConnected() const { return connected_; }

    // One SUBSCRIBE for the filters given; on Answered, the granted QoS per filter (0x80
    // for a refusal). A filter libmosquitto refuses to send gives error() and Answered
    // with an empty list.
    Wait subscribe(const QList<QPair<QString, int>>& filters, const StepWait& wait,
                   QList<int>& granted);
    // PUBLISH at QoS 0; Answered once the packet has left.
    Wait publish(const QString& topic, const QByteArray& message, bool retained,
                 const StepWait& wait);
    // PUBLISH at the QoS given; Answered once the broker has acknowledged it (QoS 1 and 2)
    // or the packet has left (QoS 0).
    Wait publishAcknowledged(const QString& topic, const QByteArray& message, int qos,
                             bool retained, const StepWait& wait);
    // DISCONNECT, so that the broker drops the will; Answered once the connection is closed.
    Wait disconnect(const StepWait& wait);

    // Called for every message the broker delivers, on the thread that drives the session.
    // Set it before subscribing. The payload is lent for the call only (not copied).
    std::function<void(const char* topic, const QByteArray& payload, bool retained)> onMessage;

    // QoS 2 messages the broker sent but never released (no PUBREL) stay in libmosquitto
    // until the connection ends: past these bounds the session ends the connection, with a
    // reason that says so, rather than follow the broker's traffic.
    // With MqttConnectSettings::maxInboundPayload: a message whose payload was larger, by
    // its topic and size (its payload was dropped on the way in).
    std::function<void(const char* topic, qint64 size, bool retained)> onOversized;

    static constexpr int MaxIncompleteQos2 = 10000;
    static constexpr qint64 MaxIncompleteQos2Bytes = 32LL * 1024 * 1024;
    // Lets the connection work (receive, acknowledge, keep alive) for up to ms
    // milliseconds; Answered, or ConnectionLost with error().
    Wait service(int ms);

private:
    struct Callbacks;
    Wait pump(const StepWait& wait, const std::function<bool()>& done);
    // One turn of libmosquitto's loop that waits up to ms for traffic.
    int loop(int ms);

    std::unique_ptr<InboundRelay> relay_;
    struct mosquitto* mosq_ = nullptr;
    int keepAliveSeconds_ = 0;
    bool connected_ = false;
    bool answered_ = false;
    bool lost_ = false;
    int connack_ = -1;
    int pendingMid_ = -1;
    int publishedMid_ = -1;
    QList<int> granted_;
    QString error_;
    // The QoS 2 messages received and not released, by packet identifier: their sizes.
    QHash<int, QList<qint64>> incompleteQos2_;
    int incompleteCount_ = 0;
    qint64 incompleteBytes_ = 0;
    void noteIncoming(const char* logLine);
};
