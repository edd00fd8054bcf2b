/*
 * Runs the reachability test and words its failures. sendPing first rejects addresses no device
 * can have, then repeats echo requests through the EchoClient until enough replies arrive or the
 * time limit passes. pingFailureDetail turns the resulting PingStop and address problem into a
 * text from the table.
 */
#include "device/reachability.h"

#include "texts/text_table.h"

#include <QElapsedTimer>
#include <exception>

// The timer starts on the first call, so values count from then, and only differences between them
// mean anything.
qint64 monotonicMilliseconds() {
    static const QElapsedTimer timer = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return timer.elapsed();
}

namespace {

// The outcome of one request overwrites the last one's.
LastEcho lastEchoOf(EchoOutcome outcome) {
    return outcome == EchoOutcome::Reply ? LastEcho::Reply : LastEcho::NoReply;
}

} // namespace

PingResult sendPing(EchoClient& client, const QString& target, const MillisecondClock& clock,
                    const std::function<void()>& eventPump) {
    PingResult result;
    result.addressProblem = deviceAddressProblem(target);
    if (result.addressProblem != DeviceAddressProblem::None) {
        result.stop = PingStop::AddressRefused;
        return result;
    }
    const qint64 start = clock();
    int replies = 0;
    for (;;) {
        EchoOutcome outcome;
        // An exception from the client is treated like a send failure, so the test ends instead of
        // propagating it.
        try {
            outcome = client.echo(target, EchoTimeoutMs);
        } catch (const std::exception&) {
            outcome = EchoOutcome::Failure;
        }
        // These outcomes end the test at once, and lastEcho keeps whatever the previous request
        // left.
        if (outcome == EchoOutcome::NoRoute || outcome == EchoOutcome::NotPermitted ||
            outcome == EchoOutcome::Failure) {
            result.stop = outcome == EchoOutcome::NoRoute        ? PingStop::NoRoute
                          : outcome == EchoOutcome::NotPermitted ? PingStop::NotPermitted
                                                                 : PingStop::NotSent;
            return result;
        }
        result.lastEcho = lastEchoOf(outcome);
        // Replies are counted over the whole test, not in a row. For reply, no reply, reply the
        // count reaches 2 and the result is reachable. When every request waits its full 400 ms,
        // the time check is first exceeded after the thirteenth request, at about 5200 ms. A test
        // ending on an unanswered request is unreachable despite earlier replies.
        if (result.lastEcho == LastEcho::Reply) ++replies;
        if (replies >= RepliesWanted || clock() - start > PingTestLimitMs) break;
        if (eventPump) eventPump();
    }
    result.reachable = result.lastEcho == LastEcho::Reply;
    return result;
}

QString pingFailureDetail(const PingResult& result, const QString& heading, const QString& address,
                          const TextTable& texts) {
    switch (result.stop) {
    case PingStop::None:
        return texts.text(TextNoAnswer).arg(heading, address);
    case PingStop::AddressRefused: {
        // Broadcast is the fallback kind. A non-dotted address gets its own text because it is not
        // an address at all.
        int kind = TextAddressBroadcast;
        switch (result.addressProblem) {
        case DeviceAddressProblem::NotDotted:
            return texts.text(TextAddressNotDotted).arg(heading, address);
        case DeviceAddressProblem::Unspecified:
            kind = TextAddressUnspecified;
            break;
        case DeviceAddressProblem::Multicast:
            kind = TextAddressMulticast;
            break;
        case DeviceAddressProblem::Reserved:
            kind = TextAddressReserved;
            break;
        case DeviceAddressProblem::Broadcast:
        case DeviceAddressProblem::None:
            break;
        }
        return texts.text(TextAddressNotAllowed).arg(heading, address, texts.text(kind));
    }
    case PingStop::NoRoute:
        return texts.text(TextNoRoute).arg(heading, address);
    case PingStop::NotPermitted:
        return texts.text(TextEchoNotPermitted).arg(heading, address);
    case PingStop::NotSent:
        break;
    }
    return texts.text(TextNoEchoSent).arg(heading, address);
}
