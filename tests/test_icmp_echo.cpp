#include "device/icmp_echo_client.h"

#include <QTest>

// Sends echo requests only to the loopback address.
class TestIcmpEcho : public QObject {
    Q_OBJECT
private slots:
    void loopback_data() {
        QTest::addColumn<IcmpEchoClient::SocketKind>("kind");
        QTest::newRow("either socket") << IcmpEchoClient::SocketKind::Any;
        QTest::newRow("datagram socket") << IcmpEchoClient::SocketKind::Datagram;
        QTest::newRow("raw socket") << IcmpEchoClient::SocketKind::Raw;
    }
    void loopback() {
        QFETCH(IcmpEchoClient::SocketKind, kind);
        IcmpEchoClient client(kind);
        if (!IcmpEchoClient::canOpen(kind)) {
            // Without the socket the request must fail rather than time out, saying so.
            QCOMPARE(client.echo("127.0.0.1", 400), EchoOutcome::NotPermitted);
            QSKIP("This system grants no ICMP socket of this kind (datagram sockets need "
                  "net.ipv4.ping_group_range to cover the user's group, raw sockets need "
                  "CAP_NET_RAW).");
        }
        client.setWaitCallback([] {}); // waits in short slices, as under the update dialog
        QCOMPARE(client.echo("127.0.0.1", 400), EchoOutcome::Reply);
        // Several requests in a row each find their own reply.
        QCOMPARE(client.echo("127.0.0.1", 400), EchoOutcome::Reply);
        QCOMPARE(client.echo(" 127 . 0 . 0 . 1 ", 400), EchoOutcome::Reply);
    }

    void unusableAddress_data() {
        QTest::addColumn<QString>("address");
        QTest::newRow("empty") << "";
        QTest::newRow("three parts") << "127.0.0";
        QTest::newRow("five parts") << "127.0.0.1.1";
        QTest::newRow("out of range") << "127.0.0.256";
        QTest::newRow("a name") << "localhost";
        QTest::newRow("letters") << "a.b.c.d";
    }
    void unusableAddress() {
        QFETCH(QString, address);
        IcmpEchoClient client;
        QCOMPARE(client.echo(address, 400), EchoOutcome::Failure);
    }
};

QTEST_GUILESS_MAIN(TestIcmpEcho)
#include "test_icmp_echo.moc"
