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

// pingReply: the outcome of one request overwrites echoResult.
int pingReply(EchoOutcome outcome) {
    return outcome == EchoOutcome::Reply ? 1 : 2;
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
        if (outcome == EchoOutcome::Failure) return {false, result.pingRes};
        result.pingRes = pingReply(outcome);
        if (result.pingRes == 1) ++replies;
        if (replies >= RepliesWanted || clock() - start > PingTestLimitMs) break;
        if (eventPump) eventPump();
    }
    result.reachable = result.pingRes == 1;
    return result;
}
