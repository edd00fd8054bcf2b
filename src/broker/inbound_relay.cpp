#include "broker/inbound_relay.h"

#include "broker/stream_socket.h"

#include <QRandomGenerator>

#include <openssl/err.h>
#include <openssl/ssl.h>

#include <chrono>
#include <cstring>

namespace {

// What the relay holds for libmosquitto before it stops reading from the broker.
constexpr qsizetype MaxPending = 1024 * 1024;
constexpr qsizetype ReadSize = 64 * 1024;
// How long the end waits for what libmosquitto wrote last to reach the broker.
constexpr std::chrono::seconds FlushLimit{10};

QByteArray remainingLength(qint64 length) {
    QByteArray bytes;
    do {
        quint8 byte = quint8(length % 128);
        length /= 128;
        if (length > 0) byte |= 0x80;
        bytes.append(char(byte));
    } while (length > 0);
    return bytes;
}

} // namespace

InboundRelay::InboundRelay(qint64 maxPayload) : maxPayload_(maxPayload) {
    token_.resize(TokenSize);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(token_.data()), TokenSize / 4);
}

qint64 InboundRelay::replacedSize(const char* payload, qsizetype size) const {
    if (size != MarkerSize || std::memcmp(payload, token_.constData(), TokenSize) != 0) return -1;
    qint64 value = 0;
    for (qsizetype i = TokenSize; i < MarkerSize; ++i)
        value = (value << 8) | quint8(payload[i]);
    return value;
}

QString InboundRelay::error() const {
    const std::lock_guard lock(errorMutex_);
    return error_;
}

void InboundRelay::fail(const QString& reason) {
    const std::lock_guard lock(errorMutex_);
    if (error_.isEmpty()) error_ = reason;
}

void InboundRelay::filter(const char* data, qsizetype size, QByteArray& out) {
    qsizetype at = 0;
    while (at < size) {
        switch (state_) {
        case State::Header:
            header_ = QByteArray(1, data[at++]);
            remaining_ = 0;
            shift_ = 0;
            state_ = State::Length;
            break;
        case State::Length: {
            const quint8 byte = quint8(data[at++]);
            header_.append(char(byte));
            remaining_ |= qint64(byte & 0x7F) << shift_;
            shift_ += 7;
            if ((byte & 0x80) && shift_ < 28) break;
            if ((quint8(header_[0]) & 0xF0) == 0x30 && remaining_ > maxPayload_) {
                head_.clear();
                headNeeded_ = 2;
                state_ = State::Head;
            } else {
                out += header_;
                left_ = remaining_;
                state_ = left_ > 0 ? State::Pass : State::Header;
            }
            break;
        }
        case State::Head: {
            const qsizetype take = std::min<qsizetype>(headNeeded_ - head_.size(), size - at);
            head_.append(data + at, take);
            at += take;
            if (head_.size() == 2 && headNeeded_ == 2) {
                const int qos = (quint8(header_[0]) >> 1) & 3;
                headNeeded_ = 2 + ((quint8(head_[0]) << 8) | quint8(head_[1])) + (qos > 0 ? 2 : 0);
            }
            if (head_.size() < headNeeded_) break;
            const qint64 payload = remaining_ - head_.size();
            if (payload > maxPayload_) {
                out +=
                    header_.left(1) + remainingLength(head_.size() + MarkerSize) + head_ + token_;
                for (int shift = 56; shift >= 0; shift -= 8)
                    out.append(char((payload >> shift) & 0xFF));
                left_ = payload;
                state_ = State::Skip;
            } else { // malformed (the head is longer than the packet): passed as it is
                out += header_ + head_;
                left_ = std::max<qint64>(payload, 0);
                state_ = left_ > 0 ? State::Pass : State::Header;
            }
            head_.clear();
            break;
        }
        case State::Pass:
        case State::Skip: {
            const qsizetype take = qsizetype(std::min<qint64>(left_, size - at));
            if (state_ == State::Pass) out.append(data + at, take);
            at += take;
            left_ -= take;
            if (left_ == 0) state_ = State::Header;
            break;
        }
        }
    }
}

namespace {

QString tlsError() {
    char text[256] = {};
    ERR_error_string_n(ERR_get_error(), text, sizeof text);
    return QStringLiteral("TLS: %1").arg(QString::fromLatin1(text));
}

QString socketError(int code) {
    return QString::fromLocal8Bit(StreamSocket::errorText(code));
}

} // namespace

InboundRelay::~InboundRelay() {
    // libmosquitto has closed its side (its owner ends it first): what it wrote still goes to
    // the broker whole, as libmosquitto counts a QoS 0 PUBLISH sent once written here, unless
    // the broker takes nothing for FlushLimit.
    const auto end = std::chrono::steady_clock::now() + FlushLimit;
    while (clientConnected_ && !finished_ && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (ssl_) SSL_free(ssl_);
    StreamSocket::closeHandle(listener_);
    StreamSocket::closeHandle(broker_);
}

bool InboundRelay::start(const QString& host, int port, int timeoutMs, SSL_CTX* tls) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    // The address is never assigned over: an assigned std::string here would give this file a
    // copy of the string's assignment, and a linker that fills the GUI's Qt libraries' needs
    // from the first archive member that has one would then pull the relay, and OpenSSL's TLS
    // with it, into the program.
    const std::string typed = host.toStdString();
    const bool numeric = StreamSocket::isNumericAddress(typed);
    StreamSocket::Lookup found;
    if (!numeric) {
        found = StreamSocket::lookUp(typed);
        if (found.v4.empty() && found.v6.empty()) {
            fail(QString::fromStdString(StreamSocket::lookupErrorText(found.error)));
            return false;
        }
    }
    const std::string& address =
        numeric ? typed : (found.v4.empty() ? found.v6.front() : found.v4.front());
    StreamSocket socket;
    const StreamSocket::Start started = socket.startConnect(address, std::uint16_t(port));
    if (started == StreamSocket::Start::Failed ||
        (started == StreamSocket::Start::InProgress &&
         (!socket.settled(timeoutMs) || !socket.finishConnect()))) {
        fail(socketError(socket.error()));
        return false;
    }
    broker_ = socket.release();
    if (tls) {
        ssl_ = SSL_new(tls);
        // OpenSSL takes a Winsock socket as an int too.
        if (!ssl_ || SSL_set_fd(ssl_, int(broker_)) != 1) {
            fail(tlsError());
            return false;
        }
        SSL_set_mode(ssl_, SSL_MODE_ENABLE_PARTIAL_WRITE | SSL_MODE_ACCEPT_MOVING_WRITE_BUFFER);
        if (!numeric) SSL_set_tlsext_host_name(ssl_, typed.c_str());
        while (true) {
            ERR_clear_error();
            const int rc = SSL_connect(ssl_);
            if (rc == 1) break;
            const int why = SSL_get_error(ssl_, rc);
            const long long left = std::chrono::duration_cast<std::chrono::milliseconds>(
                                       end - std::chrono::steady_clock::now())
                                       .count();
            if ((why != SSL_ERROR_WANT_READ && why != SSL_ERROR_WANT_WRITE) || left <= 0) {
                fail(tlsError());
                return false;
            }
            StreamSocket::waitFor(broker_,
                                  why == SSL_ERROR_WANT_READ ? StreamSocket::Direction::Read
                                                             : StreamSocket::Direction::Write,
                                  int(std::min<long long>(left, 50)));
        }
    }
    int error = 0;
    listener_ = StreamSocket::listenOnLoopback(localPort_, error);
    if (listener_ == StreamSocket::NoHandle) {
        fail(socketError(error));
        return false;
    }
    thread_ = std::thread([this] { run(); });
    return true;
}

int InboundRelay::brokerIo(bool reading, char* data, int size) {
    if (!ssl_) {
        int error = 0;
        const long long done =
            reading ? StreamSocket::receiveSome(broker_, data, std::size_t(size), error)
                    : StreamSocket::sendSome(broker_, data, std::size_t(size), error);
        if (done < 0 && error != 0) fail(socketError(error));
        return int(done); // -1: the end of the stream, or an error
    }
    ERR_clear_error();
    const int done = reading ? SSL_read(ssl_, data, size) : SSL_write(ssl_, data, size);
    if (done > 0) return done;
    switch (SSL_get_error(ssl_, done)) {
    case SSL_ERROR_WANT_READ:
        if (!reading) writeWantsRead_ = true;
        return 0;
    case SSL_ERROR_WANT_WRITE:
        if (reading) readWantsWrite_ = true;
        return 0;
    case SSL_ERROR_ZERO_RETURN:
        return -1;
    default:
        fail(tlsError());
        return -1;
    }
}

void InboundRelay::run() {
    StreamSocket::Handle client = StreamSocket::NoHandle;
    while (!stop_ && client == StreamSocket::NoHandle) {
        if (StreamSocket::waitFor(listener_, StreamSocket::Direction::Read, 50))
            client = StreamSocket::acceptConnection(listener_);
    }
    if (client == StreamSocket::NoHandle) return;
    clientConnected_ = true;
    QByteArray toBroker, toClient;
    QByteArray buffer(ReadSize, Qt::Uninitialized);
    bool brokerOpen = true;
    bool clientOpen = true;
    while (!stop_) {
        const bool wantRead = brokerOpen && toClient.size() < MaxPending;
        // TLS may hold decrypted bytes the socket no longer shows.
        const bool buffered = ssl_ && wantRead && SSL_pending(ssl_) > 0;
        // The broker's side first: once libmosquitto has closed its side, only it is watched.
        StreamSocket::Watch watches[2];
        watches[0] = {broker_, wantRead || writeWantsRead_, !toBroker.isEmpty() || readWantsWrite_};
        watches[1] = {client, true, !toClient.isEmpty()};
        const int count = (brokerOpen ? 1 : 0) + (clientOpen ? 1 : 0);
        StreamSocket::Watch* first = brokerOpen ? &watches[0] : &watches[1];
        if (count == 0 || !StreamSocket::waitForAny(first, count, buffered ? 0 : 50)) break;
        const StreamSocket::Watch& fromClient = watches[1];
        if (clientOpen && (fromClient.readable || fromClient.failed)) {
            int error = 0;
            const long long got =
                StreamSocket::receiveSome(client, buffer.data(), std::size_t(buffer.size()), error);
            // libmosquitto closed its side (after a DISCONNECT, or after a QoS 0 PUBLISH that
            // it counts as sent once written here): what it wrote still goes to the broker
            // whole, then the connection ends.
            if (got < 0)
                clientOpen = false;
            else
                toBroker.append(buffer.constData(), qsizetype(got));
        }
        const StreamSocket::Watch& fromBroker = watches[0];
        if (wantRead &&
            (buffered || fromBroker.readable || fromBroker.writable || fromBroker.failed)) {
            readWantsWrite_ = false;
            const int got = brokerIo(true, buffer.data(), int(buffer.size()));
            if (got > 0)
                filter(buffer.constData(), got, toClient);
            else if (got < 0)
                brokerOpen = false;
        }
        if (!toBroker.isEmpty() && brokerOpen) {
            writeWantsRead_ = false;
            const int sent = brokerIo(false, toBroker.data(), int(toBroker.size()));
            if (sent > 0) toBroker.remove(0, sent);
            if (sent < 0) brokerOpen = false;
        }
        if (!clientOpen) {
            toClient.clear(); // nobody reads it any more
            if (toBroker.isEmpty() || !brokerOpen) break;
            continue;
        }
        if (!toClient.isEmpty()) {
            int error = 0;
            const long long sent = StreamSocket::sendSome(client, toClient.constData(),
                                                          std::size_t(toClient.size()), error);
            if (sent > 0) toClient.remove(0, qsizetype(sent));
            if (sent < 0) break;
        }
        // The broker has gone and all it sent is through: libmosquitto sees the end too.
        if (!brokerOpen && toClient.isEmpty()) break;
    }
    StreamSocket::closeHandle(client);
    if (ssl_ && brokerOpen) SSL_shutdown(ssl_);
    StreamSocket::shutDown(broker_);
    finished_ = true;
}
