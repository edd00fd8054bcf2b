#pragma once

#include "device/icmp_echo_client.h"

#include <QString>
#include <functional>

// The update dialog's reachability test (sendEcho).
constexpr int EchoTimeoutMs = 400;       // per request
constexpr qint64 PingTestLimitMs = 5000; // no new request once more than this has passed
constexpr int RepliesWanted = 2;

// echoResult: 0 no outcome yet, 1 the last request got a reply with data, 2 it got none.
struct PingResult {
    bool reachable = false; // true exactly when echoResult is 1 at the end
    int pingRes = 0;
};

using MillisecondClock = std::function<qint64()>;
qint64 monotonicMilliseconds();

// Sends echo requests to target (the address text as typed) until two replies came or more
// than five seconds have passed; a request that cannot be sent ends the test at once.
// eventPump runs between requests so the window keeps repainting.
PingResult sendPing(EchoClient& client, const QString& target,
                    const MillisecondClock& clock = monotonicMilliseconds,
                    const std::function<void()>& eventPump = {});

// The message of a failed test: 1036 "Device Not Found!" (a warning) when the last request
// went unanswered, otherwise 1037 "Error!!! Check the Ip Address" (an error).
constexpr int TextDeviceNotFound = 1036;
constexpr int TextCheckIpAddress = 1037;
inline int pingFailureText(const PingResult& result) {
    return result.pingRes == 2 ? TextDeviceNotFound : TextCheckIpAddress;
}
