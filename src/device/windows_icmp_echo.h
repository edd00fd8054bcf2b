#pragma once

// One IPv4 ICMP echo through the Windows ICMP helper (IcmpCreateFile, IcmpSendEcho2 and
// IcmpParseReplies from iphlpapi), which needs no rights. Free of Qt: the tests cross-compile
// this unit and run it under Wine.

#ifndef _WIN32
#error "windows_icmp_echo.h is for Windows builds only"
#endif

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
// The ICMP headers need the others before them, in this order.
// clang-format off
#include <winsock2.h>
#include <windows.h>
#include <iphlpapi.h>
#include <icmpapi.h>
// clang-format on

#include "device/echo_outcome.h"

#include <array>
#include <cstdint>
#include <functional>

// The address as its four octets, leftmost first.
using Ipv4Octets = std::array<std::uint8_t, 4>;

// The entry points of the system's ICMP helper that the echo uses; tests put in their own to
// play a silent or misbehaving host.
struct IcmpHelper {
    decltype(&IcmpCreateFile) createFile = IcmpCreateFile;
    decltype(&IcmpSendEcho2) sendEcho2 = IcmpSendEcho2;
    decltype(&IcmpParseReplies) parseReplies = IcmpParseReplies;
    decltype(&IcmpCloseHandle) closeHandle = IcmpCloseHandle;
};

struct EchoWait {
    std::function<void()> callback; // when set, called about every intervalMs while waiting
    int intervalMs = 20;
};

// How much longer than its own time-out the helper may take to report an outcome; past that
// the request counts as failed (and its buffers are left to the helper, never freed).
constexpr DWORD IcmpReportGraceMs = 1000;

// Sends one echo request to target and waits for its outcome, at most timeoutMs. Only a
// reply whose status says success and that carries back our own address and payload counts
// as Reply; an answer from the network that the host cannot be reached, or none in time, is
// NoReply; a request that cannot be made is Failure.
EchoOutcome windowsIcmpEcho(const Ipv4Octets& target, int timeoutMs, const EchoWait& wait = {},
                            const IcmpHelper& helper = {});

// What a request came to that brought no reply of ours, by the status the helper gave
// (IP_* from ipexport.h, or a system error code).
EchoOutcome outcomeOfUnansweredEcho(DWORD status);

// Whether the ICMP helper can be opened right now.
bool windowsIcmpAvailable(const IcmpHelper& helper = {});
