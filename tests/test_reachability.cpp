/*
 * Tests sendPing against a scripted echo client and a fake millisecond clock. ScriptedEchoClient
 * records each address and timeout it is asked for and moves the shared clock on by a fixed step
 * per request. In this way the test controls the time sendPing sees through its clock lambda, and
 * counts the calls of the pump lambda that sendPing makes between requests. The cases check when
 * the test stops, what it reports, which text number a failure gives, and that addresses a device
 * cannot have are refused before any request.
 */
#include "device/reachability.h"

#include <QTest>

namespace {

// Answers from a script of outcomes ("R" reply, "N" no reply, "F" failure, "T" throws),
// repeating the last one; every request takes stepMs on the fake clock.
class ScriptedEchoClient : public EchoClient {
public:
    // now is held by reference, so each echo moves the caller's clock, and the caller's lambda
    // reads that clock back.
    ScriptedEchoClient(QStringList script, qint64 stepMs, qint64& now)
        : script_(std::move(script)), stepMs_(stepMs), now_(now) {}

    QStringList addresses;
    QList<int> timeouts;

    EchoOutcome echo(const QString& address, int timeoutMs) override {
        addresses << address;
        timeouts << timeoutMs;
        now_ += stepMs_;
        // Request n takes script entry n, capped at the last entry. For example, with "R N" the
        // third request reads index min(3, 2) - 1 = 1, which is "N".
        const QString next = script_.at(std::min<qsizetype>(addresses.size(), script_.size()) - 1);
        // Throwing lets a row show that sendPing treats an exception from the client as a failure.
        if (next == "T") throw std::runtime_error("no ICMP access");
        if (next == "F") return EchoOutcome::Failure;
        // Any entry other than R, F or T, such as N, counts as no reply.
        return next == "R" ? EchoOutcome::Reply : EchoOutcome::NoReply;
    }

private:
    QStringList script_;
    qint64 stepMs_;
    qint64& now_;
};

} // namespace

class TestReachability : public QObject {
    Q_OBJECT
private slots:
    void sendPing_data() {
        QTest::addColumn<QString>("script");
        QTest::addColumn<int>("stepMs");
        QTest::addColumn<bool>("reachable");
        QTest::addColumn<int>("pingRes");
        QTest::addColumn<int>("requests");
        QTest::addColumn<int>("failureText");
        // Per the rows: two replies, not necessarily one after the other, end the test as
        // reachable. Without them, requests go on until the clock has moved more than 5000 ms, and
        // the device counts as reachable only if that last request was answered.
        QTest::newRow("two replies") << "R R" << 400 << true << 1 << 2 << 0;
        QTest::newRow("replies need not follow each other")
            << "R N R" << 400 << true << 1 << 3 << 0;
        // 13 requests of 400 ms: 5200 ms is the first time past the limit.
        QTest::newRow("never any reply") << "N" << 400 << false << 2 << 13 << 1036;
        QTest::newRow("one reply, then silence") << "R N" << 400 << false << 2 << 13 << 1036;
        QTest::newRow("silence, the last request answered")
            << "N N N N N N N N N N N N R" << 400 << true << 1 << 13 << 0;
        // 2 × 2500 = 5000 ms does not stop the loop; the third request, at 7500 ms, does.
        QTest::newRow("exactly 5000 ms is not over the limit")
            << "N" << 2500 << false << 2 << 3 << 1036;
        QTest::newRow("one slow reply ends the test") << "R" << 6000 << true << 1 << 1 << 0;
        // A Failure or a thrown error stops at once and leaves lastEcho as it was: 0 with no
        // earlier outcome, 1 after R, 2 after N. The failure text is 1036 only when lastEcho is 2,
        // and 1037 otherwise.
        QTest::newRow("failure on the first request") << "F" << 400 << false << 0 << 1 << 1037;
        QTest::newRow("reply, then failure") << "R F" << 400 << false << 1 << 2 << 1037;
        QTest::newRow("no reply, then failure") << "N F" << 400 << false << 2 << 2 << 1036;
        QTest::newRow("a thrown error is a failure") << "R T" << 400 << false << 1 << 2 << 1037;
    }
    void sendPing() {
        QFETCH(QString, script);
        QFETCH(int, stepMs);
        QFETCH(bool, reachable);
        QFETCH(int, pingRes);
        QFETCH(int, requests);
        QFETCH(int, failureText);

        qint64 now = 1'000'000; // the tick count does not start at zero
        ScriptedEchoClient client(script.split(' '), stepMs, now);
        // pumps counts calls of the pump lambda. Expecting one fewer than the number of requests
        // means there is no pump before the first request or after the last.
        int pumps = 0;
        const PingResult result = ::sendPing(
            client, "192.168.2.205", [&] { return now; }, [&] { ++pumps; });

        QCOMPARE(result.reachable, reachable);
        QCOMPARE(int(result.lastEcho), pingRes);
        QCOMPARE(client.addresses.size(), requests);
        QCOMPARE(client.addresses, QStringList(requests, "192.168.2.205"));
        // Each request gets a 400 ms timeout, whatever the clock step is.
        QCOMPARE(client.timeouts, QList<int>(requests, 400));
        QCOMPARE(pumps, requests - 1); // window events are processed between requests
        if (!reachable) QCOMPARE(pingFailureText(result), failureText);
    }

    // Addresses no device can have get no request; loopback stays allowed (a stand-in for the
    // device on this computer).
    void refusedAddressesGetNoRequest_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<int>("problem");
        // Expected problems: a first octet of 0 is Unspecified, 224 to 239 is Multicast, and 240
        // and above is Reserved, except all 255s, which is Broadcast. Fewer than four parts, or a
        // part over 255, is NotDotted. Loopback and the edge values on either side pass.
        const int unspecified = int(DeviceAddressProblem::Unspecified);
        const int multicast = int(DeviceAddressProblem::Multicast);
        const int reserved = int(DeviceAddressProblem::Reserved);
        QTest::newRow("0.0.0.0") << "0.0.0.0" << unspecified;
        QTest::newRow("0.1.2.3") << "0.1.2.3" << unspecified;
        QTest::newRow("224.0.0.1") << "224.0.0.1" << multicast;
        QTest::newRow("239.255.255.255") << "239.255.255.255" << multicast;
        QTest::newRow("240.0.0.1") << "240.0.0.1" << reserved;
        QTest::newRow("255.255.255.254") << "255.255.255.254" << reserved;
        QTest::newRow("255.255.255.255")
            << "255.255.255.255" << int(DeviceAddressProblem::Broadcast);
        QTest::newRow("three parts") << "10.0.0" << int(DeviceAddressProblem::NotDotted);
        QTest::newRow("256") << "10.0.0.256" << int(DeviceAddressProblem::NotDotted);
        QTest::newRow("1.0.0.0") << "1.0.0.0" << int(DeviceAddressProblem::None);
        QTest::newRow("127.0.0.1") << "127.0.0.1" << int(DeviceAddressProblem::None);
        QTest::newRow("223.255.255.255") << "223.255.255.255" << int(DeviceAddressProblem::None);
    }
    void refusedAddressesGetNoRequest() {
        QFETCH(QString, address);
        QFETCH(int, problem);
        qint64 now = 0;
        // The one-entry script replies to every request, so an accepted address comes out
        // reachable, and any refusal can only come from the address check.
        ScriptedEchoClient client({"R"}, 1, now);
        const PingResult result = ::sendPing(client, address, [&] { return now; });
        QCOMPARE(int(result.addressProblem), problem);
        const bool refused = problem != int(DeviceAddressProblem::None);
        QCOMPARE(result.stop, refused ? PingStop::AddressRefused : PingStop::None);
        QCOMPARE(client.addresses.isEmpty(), refused);
        QCOMPARE(result.reachable, !refused);
        if (refused) QCOMPARE(pingFailureText(result), 1037); // "Check the Ip Address"
    }

    // An address with blanks inside is still accepted, and it reaches the client as typed rather
    // than trimmed or rebuilt from its parts.
    void targetPassedAsTyped() {
        qint64 now = 0;
        ScriptedEchoClient client({"R"}, 1, now);
        ::sendPing(client, " 10 .0.0. 1", [&] { return now; });
        QCOMPARE(client.addresses.first(), QString(" 10 .0.0. 1"));
    }
};

QTEST_GUILESS_MAIN(TestReachability)
#include "test_reachability.moc"
