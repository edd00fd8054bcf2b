#pragma once

#include <QByteArray>
#include <QString>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>

// Stands between libmosquitto and the broker so that no message the broker sends
// costs more memory than a set size: libmosquitto reads every packet whole, whatever its size.
// The relay connects to the broker (TCP, or TLS which it ends itself, so that libmosquitto
// speaks plain MQTT to it), listens on 127.0.0.1 for libmosquitto's connection and
// passes the bytes both ways as they come, except a PUBLISH whose payload is larger than
// maxPayload: that one reaches libmosquitto with its topic, flags and packet identifier but,
// in place of its payload, the relay's token and the payload's size (8 bytes, big-endian),
// while the payload itself is read and dropped as it arrives. libmosquitto acknowledges it as
// any other. What the relay holds is at most one topic and a few buffers.
typedef struct ssl_ctx_st SSL_CTX;
typedef struct ssl_st SSL;

class InboundRelay {
public:
    static constexpr qsizetype TokenSize = 16;
    static constexpr qsizetype MarkerSize = TokenSize + 8;

    explicit InboundRelay(qint64 maxPayload);
    ~InboundRelay(); // ends both connections and waits for the thread

    // Connects to the broker (a name is looked up) within timeoutMs, over TLS with tls when
    // it is given (the name sent as the server name; the context's checks apply), and starts
    // listening; false with error() when it cannot.
    bool start(const QString& host, int port, int timeoutMs, SSL_CTX* tls = nullptr);
    quint16 localPort() const { return localPort_; }
    // Why the broker's side ended, empty while it lasts. Thread-safe.
    QString error() const;

    // The payload's size when payload is the relay's marker for one too large, else -1.
    qint64 replacedSize(const char* payload, qsizetype size) const;

private:
    void run();
    // Turns bytes from the broker into bytes for libmosquitto (see the class comment).
    void filter(const char* data, qsizetype size, QByteArray& out);
    void fail(const QString& reason);
    // One read or write on the broker's side: the bytes moved, 0 when it would block, -1
    // when that side has ended.
    int brokerIo(bool reading, char* data, int size);

    const qint64 maxPayload_;
    QByteArray token_;
    std::intptr_t listener_ = -1; // StreamSocket handles
    std::intptr_t broker_ = -1;
    SSL* ssl_ = nullptr; // the broker's side over TLS
    // Over TLS a read may need the socket writable, and a write readable.
    bool readWantsWrite_ = false;
    bool writeWantsRead_ = false;
    quint16 localPort_ = 0;
    std::atomic<bool> stop_ = false;
    std::atomic<bool> clientConnected_ = false; // libmosquitto's connection was taken
    std::atomic<bool> finished_ = false;        // both sides are done
    std::thread thread_;
    mutable std::mutex errorMutex_;
    QString error_;

    // The parser of the broker's stream.
    enum class State { Header, Length, Head, Pass, Skip };
    State state_ = State::Header;
    QByteArray header_; // the fixed header as received
    qint64 remaining_ = 0;
    int shift_ = 0;
    QByteArray head_; // a PUBLISH's topic length, topic and packet identifier
    qint64 headNeeded_ = 2;
    qint64 left_ = 0; // bytes to pass or skip
};
