#pragma once

#include "device/echo_client.h"

#include <functional>

// IPv4 ICMP echo. The address must be a dotted IPv4 address; names are not resolved.
// On Unix it goes over the platform's sockets: it prefers the unprivileged ICMP datagram
// socket (Linux grants it when net.ipv4.ping_group_range covers the user's group) and falls
// back to a raw socket (needs CAP_NET_RAW). Each request opens its own socket, so no late
// reply to an earlier request can be taken for the current one.
// On Windows it goes through the system's ICMP helper (windows_icmp_echo.h), which needs no
// rights; the socket kind has no meaning there.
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
