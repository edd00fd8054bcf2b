/*
 * Builds one IPv4 ICMP echo request and waits for its outcome, with the platform's implementation
 * chosen at compile time. On Unix, echo parses the dotted address, opens a fresh non-blocking
 * IcmpSocket and sends an EchoRequest with a random payload. It then polls in slices until the
 * deadline while readReplies drains the socket through EchoRequest::isReplyTo. On Windows the
 * parsed octets and the wait callback go to the system helper; on other platforms every call
 * reports Failure.
 */
#include "device/icmp_echo_client.h"

#include "common/ipv4.h"

#include <QRandomGenerator>

#if defined(Q_OS_UNIX)

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <optional>
#include <utility>

namespace {

constexpr quint8 EchoRequestType = 8;
constexpr quint8 EchoReplyType = 0;
constexpr int HeaderSize = 8; // type, code, checksum, identifier, sequence number
// The payload length fixes the message at 40 bytes, and isReplyTo accepts only a reply of exactly
// that size.
constexpr int PayloadSize = 32;

class IcmpSocket {
public:
    IcmpSocket(const IcmpSocket&) = delete;
    IcmpSocket& operator=(const IcmpSocket&) = delete;
    ~IcmpSocket() {
        if (fd_ >= 0) ::close(fd_);
    }

    // Any tries the unprivileged datagram socket first and falls back to a raw one; Datagram and
    // Raw each try only their own kind. Gives nullopt when no allowed kind opens.
    static std::optional<IcmpSocket> open(IcmpEchoClient::SocketKind kind) {
        if (kind != IcmpEchoClient::SocketKind::Raw)
            if (auto s = openOne(SOCK_DGRAM, false)) return s;
        if (kind != IcmpEchoClient::SocketKind::Datagram)
            if (auto s = openOne(SOCK_RAW, true)) return s;
        return std::nullopt;
    }

    IcmpSocket(IcmpSocket&& other) noexcept : fd_(std::exchange(other.fd_, -1)), raw_(other.raw_) {}

    int fd() const { return fd_; }
    // On a raw socket the kernel leaves identifier and checksum to us and hands us every
    // ICMP message of the host; a datagram socket sets the identifier and filters by it.
    bool raw() const { return raw_; }

private:
    IcmpSocket(int fd, bool raw) : fd_(fd), raw_(raw) {}

    // Non-blocking lets readReplies stop at EAGAIN once the queue is empty, and close-on-exec
    // keeps the descriptor out of programs started later. When an fcntl fails, returning nullopt
    // destroys socket, which closes fd.
    static std::optional<IcmpSocket> openOne(int type, bool raw) {
        const int fd = ::socket(AF_INET, type, IPPROTO_ICMP);
        if (fd < 0) return std::nullopt;
        IcmpSocket socket(fd, raw);
        const int flags = ::fcntl(fd, F_GETFL);
        if (flags < 0 || ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) < 0 ||
            ::fcntl(fd, F_SETFD, FD_CLOEXEC) < 0)
            return std::nullopt;
        return socket;
    }

    int fd_ = -1;
    bool raw_ = false;
};

// Takes the ones'-complement sum of big-endian 16-bit words: an odd last byte counts as a high
// half, and carries are folded back in. Example: bytes 08 00 00 00 sum to 0x0800, which
// complements to 0xF7FF.
quint16 internetChecksum(const quint8* data, size_t size) {
    quint32 sum = 0;
    for (size_t i = 0; i + 1 < size; i += 2)
        sum += quint32(data[i] << 8 | data[i + 1]);
    if (size % 2) sum += quint32(data[size - 1] << 8);
    while (sum >> 16)
        sum = (sum & 0xFFFF) + (sum >> 16);
    return quint16(~sum);
}

std::optional<in_addr> parseAddress(const QString& text) {
    const IPv4Split split = splitIPv4(text);
    if (!split.ok) return std::nullopt;
    quint32 value = 0;
    for (const QString& part : split.parts)
        value = value << 8 | quint32(part.toInt());
    in_addr address{};
    address.s_addr = htonl(value);
    return address;
}

// The counter starts at a random value and steps once per request. The XOR with the process id
// makes two processes' identifiers differ even when their counters are equal.
quint16 nextIdentifier() {
    static std::atomic<quint16> counter{quint16(QRandomGenerator::global()->generate())};
    return quint16(counter++ ^ quint16(::getpid()));
}

// The echo message itself: the sequence number is always 0; a random payload tells our
// reply apart from anybody else's.
struct EchoRequest {
    quint8 bytes[HeaderSize + PayloadSize] = {};
    quint16 identifier = 0;

    // Code and sequence bytes stay 0 from the initializer. The checksum is computed while bytes 2
    // and 3 are still 0, then stored big-endian.
    EchoRequest() : identifier(nextIdentifier()) {
        bytes[0] = EchoRequestType;
        bytes[4] = quint8(identifier >> 8);
        bytes[5] = quint8(identifier);
        quint32 payload[PayloadSize / 4];
        QRandomGenerator::global()->fillRange(payload);
        std::memcpy(bytes + HeaderSize, payload, PayloadSize);
        const quint16 checksum = internetChecksum(bytes, sizeof bytes);
        bytes[2] = quint8(checksum >> 8);
        bytes[3] = quint8(checksum);
    }

    // data holds one received message, with the IP header in front on a raw socket (and on
    // some systems' datagram sockets too: an ICMP type never starts with the nibble 4).
    bool isReplyTo(const quint8* data, size_t size, bool checkIdentifier) const {
        // The low nibble is the IP header length in 32-bit words: a first byte of 0x45 means 20
        // bytes to skip before the ICMP message.
        if (size >= 20 && data[0] >> 4 == 4) {
            const size_t ipHeader = size_t(data[0] & 0x0F) * 4;
            if (ipHeader < 20 || ipHeader > size) return false;
            data += ipHeader;
            size -= ipHeader;
        }
        if (size != sizeof bytes || data[0] != EchoReplyType || data[1] != 0) return false;
        // Only a raw socket needs the identifier compared, because a datagram socket already
        // filters by it. The zero sequence number and the random payload must then match too.
        if (checkIdentifier && (data[4] != bytes[4] || data[5] != bytes[5])) return false;
        if (data[6] != 0 || data[7] != 0) return false;
        return std::memcmp(data + HeaderSize, bytes + HeaderSize, PayloadSize) == 0;
    }
};

enum class ReadResult { Matched, Nothing, Unreachable };

// Reads every queued message; a socket error here is the network's ICMP error report
// (host or network unreachable) for our request.
ReadResult readReplies(const IcmpSocket& socket, const EchoRequest& request) {
    quint8 buffer[2048];
    for (;;) {
        const ssize_t n = ::recv(socket.fd(), buffer, sizeof buffer, 0);
        if (n >= 0) {
            if (request.isReplyTo(buffer, size_t(n), socket.raw())) return ReadResult::Matched;
            continue;
        }
        // A recv interrupted by a signal is retried. An empty queue means no reply yet, and any
        // other error is taken as the network's report for this request.
        if (errno == EINTR) continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) return ReadResult::Nothing;
        return ReadResult::Unreachable;
    }
}

} // namespace

bool IcmpEchoClient::canOpen(SocketKind kind) {
    return IcmpSocket::open(kind).has_value();
}

EchoOutcome IcmpEchoClient::echo(const QString& address, int timeoutMs) {
    using Clock = std::chrono::steady_clock;
    const auto target = parseAddress(address);
    if (!target) return EchoOutcome::Failure;
    auto socket = IcmpSocket::open(kind_);
    if (!socket) return EchoOutcome::NotPermitted;

    const EchoRequest request;
    sockaddr_in destination{};
    destination.sin_family = AF_INET;
    destination.sin_addr = *target;
    ssize_t sent;
    do {
        sent = ::sendto(socket->fd(), request.bytes, sizeof request.bytes, 0,
                        reinterpret_cast<const sockaddr*>(&destination), sizeof destination);
    } while (sent < 0 && errno == EINTR);
    // Unroutable-address errors become NoRoute and permission errors NotPermitted; any other
    // error, or a short send, is a Failure.
    if (sent < 0 && (errno == ENETUNREACH || errno == EHOSTUNREACH || errno == EADDRNOTAVAIL))
        return EchoOutcome::NoRoute;
    if (sent < 0 && (errno == EPERM || errno == EACCES)) return EchoOutcome::NotPermitted;
    if (sent != ssize_t(sizeof request.bytes)) return EchoOutcome::Failure;

    // A negative time-out counts as 0, so the first loop pass returns NoReply without polling.
    const auto deadline = Clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
    for (;;) {
        // Rounding up keeps a sub-millisecond remainder from turning into a 0 ms poll that would
        // spin.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) return EchoOutcome::NoReply;
        // With a callback, each poll lasts at most intervalMs: a 400 ms time-out with 20 ms slices
        // gives about 20 polls, each followed by one callback. Without a callback, one poll covers
        // the whole remaining time.
        const int slice =
            int(waitCallback_ ? std::min<qint64>(left.count(), intervalMs_) : left.count());
        pollfd entry{socket->fd(), POLLIN, 0};
        const int ready = ::poll(&entry, 1, slice);
        if (ready < 0 && errno != EINTR) return EchoOutcome::Failure;
        if (ready > 0) {
            // Data that matches nothing, such as another host's reply on a raw socket, leaves the
            // wait running until the deadline.
            switch (readReplies(*socket, request)) {
            case ReadResult::Matched:
                return EchoOutcome::Reply;
            case ReadResult::Unreachable:
                return EchoOutcome::NoReply;
            case ReadResult::Nothing:
                break;
            }
        }
        if (waitCallback_) waitCallback_();
    }
}

#elif defined(Q_OS_WIN)

#include "device/windows_icmp_echo.h"

#include <optional>

namespace {

std::optional<Ipv4Octets> parseAddress(const QString& text) {
    const IPv4Split split = splitIPv4(text);
    if (!split.ok) return std::nullopt;
    Ipv4Octets octets{};
    for (int i = 0; i < 4; ++i)
        octets[size_t(i)] = std::uint8_t(split.parts[i].toInt());
    return octets;
}

} // namespace

// The system's ICMP helper sends one request and matches the reply to it itself.
bool IcmpEchoClient::canOpen(SocketKind) {
    return windowsIcmpAvailable();
}

EchoOutcome IcmpEchoClient::echo(const QString& address, int timeoutMs) {
    const auto target = parseAddress(address);
    if (!target) return EchoOutcome::Failure;
    return windowsIcmpEcho(*target, timeoutMs, EchoWait{waitCallback_, intervalMs_});
}

#else

// No ICMP access is built for this platform: every request takes the failure path.
bool IcmpEchoClient::canOpen(SocketKind) {
    return false;
}

EchoOutcome IcmpEchoClient::echo(const QString&, int) {
    return EchoOutcome::Failure;
}

#endif
