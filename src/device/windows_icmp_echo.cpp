#include "device/windows_icmp_echo.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <memory>
#include <random>

namespace {

constexpr WORD PayloadSize = 32;

// Everything the helper may write into while a request is pending. It lives on the heap so
// that, should the helper never report, it can be left to it rather than freed under it.
struct PendingEcho {
    explicit PendingEcho(const IcmpHelper& h) : helper(h) {}
    PendingEcho(const PendingEcho&) = delete;
    PendingEcho& operator=(const PendingEcho&) = delete;
    ~PendingEcho() {
        if (event) CloseHandle(event);
        if (icmp != INVALID_HANDLE_VALUE) helper.closeHandle(icmp);
    }

    const IcmpHelper& helper;
    HANDLE icmp = INVALID_HANDLE_VALUE;
    HANDLE event = nullptr;
    std::array<unsigned char, PayloadSize> payload{};
    // One reply with its data, room for an ICMP error's 8 bytes and the helper's own
    // bookkeeping (an IO_STATUS_BLOCK), with plenty to spare.
    alignas(ICMP_ECHO_REPLY) unsigned char reply[sizeof(ICMP_ECHO_REPLY) + PayloadSize + 512]{};
};

void fillRandom(std::array<unsigned char, PayloadSize>& bytes) {
    std::random_device source;
    for (unsigned char& byte : bytes)
        byte = static_cast<unsigned char>(source());
}

IPAddr networkOrder(const Ipv4Octets& target) {
    IPAddr address = 0; // the octets in memory order are the network byte order
    std::memcpy(&address, target.data(), sizeof address);
    return address;
}

bool isOurReply(const ICMP_ECHO_REPLY& reply, IPAddr destination, const PendingEcho& echo) {
    return reply.Status == IP_SUCCESS && reply.Address == destination &&
           reply.DataSize == PayloadSize && reply.Data != nullptr &&
           std::memcmp(reply.Data, echo.payload.data(), PayloadSize) == 0;
}

// Waits until the helper signals the event or limitMs pass; in slices when a callback is set.
bool waitForReport(HANDLE event, DWORD limitMs, const EchoWait& wait) {
    const ULONGLONG deadline = GetTickCount64() + limitMs;
    for (;;) {
        const ULONGLONG now = GetTickCount64();
        DWORD slice = now < deadline ? DWORD(deadline - now) : 0;
        if (wait.callback) slice = std::min<DWORD>(slice, DWORD(std::max(wait.intervalMs, 1)));
        const DWORD state = WaitForSingleObject(event, slice);
        if (state == WAIT_OBJECT_0) return true;
        if (state != WAIT_TIMEOUT || now >= deadline) return false;
        if (wait.callback) wait.callback();
    }
}

// A request the helper has not reported on may still be written into: its memory is let go
// of, never freed. Only a helper that breaks its own time-out gets here.
void leaveToHelper(std::unique_ptr<PendingEcho>& echo) {
    static_cast<void>(echo.release());
}

} // namespace

EchoOutcome outcomeOfUnansweredEcho(DWORD status) {
    switch (status) {
    // The request went out; no reply came in time, or the network said the host cannot be
    // reached: the device did not answer.
    case IP_REQ_TIMED_OUT:
    case IP_DEST_NET_UNREACHABLE:
    case IP_DEST_HOST_UNREACHABLE:
    case IP_DEST_PROT_UNREACHABLE:
    case IP_DEST_PORT_UNREACHABLE:
    case IP_DEST_UNREACHABLE:
    case IP_BAD_ROUTE:
    case IP_TTL_EXPIRED_TRANSIT:
    case IP_TTL_EXPIRED_REASSEM:
    case IP_TIME_EXCEEDED:
    case IP_PARAM_PROBLEM:
    case IP_SOURCE_QUENCH:
    case IP_PACKET_TOO_BIG:
        return EchoOutcome::NoReply;
    // Anything else means the request could not be made: an unusable destination, no route
    // on this machine, the helper out of resources or failing.
    default:
        return EchoOutcome::Failure;
    }
}

bool windowsIcmpAvailable(const IcmpHelper& helper) {
    const HANDLE icmp = helper.createFile();
    if (icmp == INVALID_HANDLE_VALUE) return false;
    helper.closeHandle(icmp);
    return true;
}

EchoOutcome windowsIcmpEcho(const Ipv4Octets& target, int timeoutMs, const EchoWait& wait,
                            const IcmpHelper& helper) {
    auto echo = std::make_unique<PendingEcho>(helper);
    echo->icmp = helper.createFile();
    if (echo->icmp == INVALID_HANDLE_VALUE) return EchoOutcome::Failure;
    echo->event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (!echo->event) return EchoOutcome::Failure;
    fillRandom(echo->payload);

    const IPAddr destination = networkOrder(target);
    const DWORD timeout = DWORD(std::max(timeoutMs, 1));
    DWORD replies = helper.sendEcho2(echo->icmp, echo->event, nullptr, nullptr, destination,
                                     echo->payload.data(), PayloadSize, nullptr, echo->reply,
                                     sizeof echo->reply, timeout);
    if (replies == 0) {
        const DWORD error = GetLastError();
        if (error != ERROR_IO_PENDING) return outcomeOfUnansweredEcho(error);
        bool reported = false;
        try {
            reported = waitForReport(echo->event, timeout + IcmpReportGraceMs, wait);
        } catch (...) {
            leaveToHelper(echo);
            throw;
        }
        if (!reported) {
            leaveToHelper(echo);
            return EchoOutcome::Failure;
        }
        replies = helper.parseReplies(echo->reply, sizeof echo->reply);
        if (replies == 0) return outcomeOfUnansweredEcho(GetLastError());
    }
    const auto& first = *reinterpret_cast<const ICMP_ECHO_REPLY*>(echo->reply);
    if (first.Status != IP_SUCCESS) return outcomeOfUnansweredEcho(first.Status);
    return isOurReply(first, destination, *echo) ? EchoOutcome::Reply : EchoOutcome::NoReply;
}
