#pragma once

// What one echo request came to. Kept free of Qt so that the platform units below it build
// without Qt.
enum class EchoOutcome {
    Reply,   // an echo reply carrying data arrived in time
    NoReply, // the time-out passed without a reply (or the network reported the host unreachable)
    NoRoute, // the system has no route to the address: nothing was sent
    NotPermitted, // this user may not send ICMP echo requests (no ICMP socket, or refused)
    Failure,      // the request could not be sent: unusable address, another send error
};
