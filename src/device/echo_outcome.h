#pragma once

// What one echo request came to. Kept free of Qt so that the platform units below it build
// without Qt.
enum class EchoOutcome {
    Reply,   // an echo reply carrying data arrived in time
    NoReply, // the time-out passed without a reply (or the network reported the host unreachable)
    Failure, // the request could not be sent: unusable address, no ICMP access, send error
};
