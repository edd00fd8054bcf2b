#pragma once

#include <QByteArray>
#include <QList>

#include <atomic>
#include <functional>
#include <thread>

// One MQTT connection of a FakeBroker, driven by the test's script on the broker's thread.
class FakeBrokerConnection {
public:
    explicit FakeBrokerConnection(qintptr socket) : socket_(socket) {}

    // One whole packet from the client: its first byte and the rest after the length; false
    // when the client closed the connection or sent nothing within timeoutMs.
    bool readPacket(quint8& header, QByteArray& body, int timeoutMs = 10000);
    // CONNECT answered with CONNACK 0, then SUBSCRIBE (when the client sends one) with
    // SUBACK granting each filter QoS 0 (or 1 or 2 as asked, up to maxQos).
    bool acceptClient(int maxQos = 2);
    bool send(const QByteArray& bytes);
    // The bytes of a PUBLISH packet (packetId is used for QoS 1 and 2).
    static QByteArray publishPacket(const QByteArray& topic, const QByteArray& payload, int qos = 0,
                                    quint16 packetId = 1, bool retained = false);
    // The fixed header of a packet of this type and remaining length.
    static QByteArray fixedHeader(quint8 header, qint64 remainingLength);
    void close();

private:
    bool readExactly(char* into, qint64 size, int timeoutMs);
    qintptr socket_ = -1;
};

// A broker of the test's own on 127.0.0.1 that says what a real one would not: each MQTT
// connection it accepts runs the script (in order; the last script serves any further
// connections), on the broker's own thread; one that closes before sending a byte (a port
// probe) runs none. For the cases a real broker never makes: a
// disconnect in the middle of a packet, QoS 2 messages never completed, huge messages.
class FakeBroker {
public:
    using Script = std::function<void(FakeBrokerConnection&)>;

    explicit FakeBroker(QList<Script> scripts);
    ~FakeBroker(); // stops listening and waits for the script running

    bool start();
    quint16 port() const { return port_; }
    int connections() const { return connections_; }

private:
    void serve();

    QList<Script> scripts_;
    qintptr listener_ = -1;
    quint16 port_ = 0;
    std::atomic<bool> stop_ = false;
    std::atomic<int> connections_ = 0;
    std::thread thread_;
};
