#pragma once

#include <QByteArray>
#include <QString>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>

// Stands between libmosquitto and the broker (plain TCP) so that no message the broker sends
// costs more memory than a set size: libmosquitto reads every packet whole, whatever its size.
// The relay connects to the broker, listens on 127.0.0.1 for libmosquitto's connection and
// passes the bytes both ways as they come, except a PUBLISH whose payload is larger than
// maxPayload: that one reaches libmosquitto with its topic, flags and packet identifier but,
// in place of its payload, the relay's token and the payload's size (8 bytes, big-endian),
// while the payload itself is read and dropped as it arrives. libmosquitto acknowledges it as
// any other. What the relay holds is at most one topic and a few buffers.
class InboundRelay {
public:
    static constexpr qsizetype TokenSize = 16;
    static constexpr qsizetype MarkerSize = TokenSize + 8;

    explicit InboundRelay(qint64 maxPayload);
    ~InboundRelay(); // ends both connections and waits for the thread

    // Connects to the broker (a name is looked up) within timeoutMs and starts listening;
    // false with error() when it cannot.
    bool start(const QString& host, int port, int timeoutMs);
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

    const qint64 maxPayload_;
    QByteArray token_;
    std::intptr_t listener_ = -1;
    std::intptr_t broker_ = -1;
    quint16 localPort_ = 0;
    std::atomic<bool> stop_ = false;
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
