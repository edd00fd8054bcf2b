#include "device/reachability.h"

#include <QElapsedTimer>
#include <exception>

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
    const qint64 start = clock();
    int replies = 0;
    for (;;) {
        EchoOutcome outcome;
        try {
            outcome = client.echo(target, EchoTimeoutMs);
        } catch (const std::exception&) {
            outcome = EchoOutcome::Failure;
        }
        if (outcome == EchoOutcome::Failure) return {false, result.lastEcho};
        result.lastEcho = lastEchoOf(outcome);
        if (result.lastEcho == LastEcho::Reply) ++replies;
        if (replies >= RepliesWanted || clock() - start > PingTestLimitMs) break;
        if (eventPump) eventPump();
    }
    result.reachable = result.lastEcho == LastEcho::Reply;
    return result;
}
