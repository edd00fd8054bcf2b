#pragma once

#include "common/text_index.h"
#include "device/icmp_echo_client.h"

#include <QString>
#include <functional>

// The reachability test of the device update.
constexpr int EchoTimeoutMs = 400;       // per request
constexpr qint64 PingTestLimitMs = 5000; // no new request once more than this has passed
constexpr int RepliesWanted = 2;

// The outcome of the last echo request of a test.
enum class LastEcho { None = 0, Reply = 1, NoReply = 2 };

struct PingResult {
    bool reachable = false; // true exactly when the last request got a reply
    LastEcho lastEcho = LastEcho::None;
};

using MillisecondClock = std::function<qint64()>;
qint64 monotonicMilliseconds();

// Sends echo requests to target (the address text as typed) until two replies came or more
// than five seconds have passed; a request that cannot be sent ends the test at once.
// eventPump runs between requests so the window keeps repainting.
PingResult sendPing(EchoClient& client, const QString& target,
                    const MillisecondClock& clock = monotonicMilliseconds,
                    const std::function<void()>& eventPump = {});

// The message of a failed test: "Device Not Found!" (a warning) when the last request went
// unanswered, otherwise "Error!!! Check the Ip Address" (an error).
inline int pingFailureText(const PingResult& result) {
    return result.lastEcho == LastEcho::NoReply ? TextDeviceNotFound : TextCheckIpAddress;
}
