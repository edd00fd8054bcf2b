#pragma once

#include <QString>
#include <functional>

// What one echo request came to.
enum class EchoOutcome {
    Reply,   // an echo reply carrying data arrived in time
    NoReply, // the time-out passed without a reply (or the network reported the host unreachable)
    Failure, // the request could not be sent: unusable address, no ICMP socket, send error
};

// Sends one echo request and waits for its outcome; the seam of the reachability test.
class EchoClient {
public:
    virtual ~EchoClient() = default;
    virtual EchoOutcome echo(const QString& address, int timeoutMs) = 0;
};

// IPv4 ICMP echo over the platform's sockets. It prefers the unprivileged ICMP datagram
// socket (Linux grants it when net.ipv4.ping_group_range covers the user's group) and falls
// back to a raw socket (needs CAP_NET_RAW). The address must be a dotted IPv4 address;
// names are not resolved. Each request opens its own socket, so no late reply to an earlier
// request can be taken for the current one.
class IcmpEchoClient : public EchoClient {
public:
    enum class SocketKind { Any, Datagram, Raw };

    explicit IcmpEchoClient(SocketKind kind = SocketKind::Any) : kind_(kind) {}

    // Called about every intervalMs while a request waits, so a window can keep repainting.
    void setWaitCallback(std::function<void()> callback, int intervalMs = 20) {
        waitCallback_ = std::move(callback);
        intervalMs_ = intervalMs > 0 ? intervalMs : 20;
    }

    EchoOutcome echo(const QString& address, int timeoutMs) override;

    // Whether a socket of this kind (of either kind for Any) can be opened right now.
    static bool canOpen(SocketKind kind);

private:
    SocketKind kind_;
    std::function<void()> waitCallback_;
    int intervalMs_ = 20;
};
