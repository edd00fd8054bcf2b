#pragma once

#include "common/ipv4.h"
#include "common/text_index.h"
#include "device/icmp_echo_client.h"

#include <QString>
#include <functional>

class TextTable;

// The reachability test of the device update.
constexpr int EchoTimeoutMs = 400;       // per request
constexpr qint64 PingTestLimitMs = 5000; // no new request once more than this has passed
constexpr int RepliesWanted = 2;

// The outcome of the last echo request of a test.
enum class LastEcho { None = 0, Reply = 1, NoReply = 2 };

// Why a test ended without an answer before any request was answered or timed out.
enum class PingStop {
    None,           // requests were sent (lastEcho says how the last one ended)
    AddressRefused, // an address no device can have (addressProblem): nothing was sent
    NoRoute,        // the system has no route to the address
    NotPermitted,   // this user may not send ICMP echo requests
    NotSent,        // another reason a request could not be sent
};

struct PingResult {
    bool reachable = false; // true exactly when the last request got a reply
    LastEcho lastEcho = LastEcho::None;
    PingStop stop = PingStop::None;
    DeviceAddressProblem addressProblem = DeviceAddressProblem::None;
};

using MillisecondClock = std::function<qint64()>;
qint64 monotonicMilliseconds();

// Sends echo requests to target (the address text as typed) until two replies came or more
// than five seconds have passed; a request that cannot be sent ends the test at once. An
// address no device can have (deviceAddressProblem) gets no request at all.
// eventPump runs between requests so the window keeps repainting.
PingResult sendPing(EchoClient& client, const QString& target,
                    const MillisecondClock& clock = monotonicMilliseconds,
                    const std::function<void()>& eventPump = {});

// The message of a failed test: "Device Not Found!" (a warning) when the last request went
// unanswered, otherwise "Error!!! Check the Ip Address" (an error).
inline int pingFailureText(const PingResult& result) {
    return result.lastEcho == LastEcho::NoReply ? TextDeviceNotFound : TextCheckIpAddress;
}

// The failed test worded as what it was, for a line of its own: "%1: %2 ..." with the
// heading (pingFailureText's) and the address; no answer, no route, an address not allowed
// (its kind in the text), an address that is not one, or a user without ICMP access.
QString pingFailureDetail(const PingResult& result, const QString& heading, const QString& address,
                          const TextTable& texts);
