#include "software_update/version_check.h"
#include "software_update/version_fetch.h"
#include "software_update/version_query.h"
#include "workspace/identity.h"

#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

// A one-connection HTTP server on 127.0.0.1 in a thread of its own: it records the request
// and answers with a fixed response, or never answers at all.
class LocalServer {
public:
    explicit LocalServer(QByteArray response, bool answer = true)
        : response_(std::move(response)), answer_(answer) {
        listener_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = 0;
        bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        listen(listener_, 1);
        socklen_t length = sizeof address;
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { serve(); });
    }
    ~LocalServer() {
        stop_ = true;
        shutdown(listener_, SHUT_RDWR);
        close(listener_);
        thread_.join();
    }

    int port() const { return port_; }
    QByteArray request() {
        std::lock_guard lock(mutex_);
        return request_;
    }

private:
    void serve() {
        const int client = accept(listener_, nullptr, nullptr);
        if (client < 0) return;
        QByteArray received;
        char buffer[1024];
        while (!received.contains("\r\n\r\n")) {
            const ssize_t n = recv(client, buffer, sizeof buffer, 0);
            if (n <= 0) break;
            received.append(buffer, n);
        }
        {
            std::lock_guard lock(mutex_);
            request_ = received;
        }
        if (answer_) {
            send(client, response_.constData(), size_t(response_.size()), MSG_NOSIGNAL);
        } else {
            while (!stop_)
                usleep(10000); // holds the connection without a word
        }
        close(client);
    }

    QByteArray response_;
    bool answer_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    QByteArray request_;
    std::thread thread_;
};

namespace {
QByteArray okReply(const QByteArray& body) {
    return "HTTP/1.0 200 OK\r\nContent-Type: text/html\r\nContent-Length: " +
           QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

// The query straight to the network code, as the module of the program's on-demand features
// makes it.
const VersionFetch DirectFetch{prepareVersionQueries, fetchVersionReply};

VersionService localService(int port, int timeoutMs = 5000) {
    VersionService service;
    service.host = "127.0.0.1";
    service.port = port;
    service.timeout = std::chrono::milliseconds(timeoutMs);
    return service;
}

// A port with nobody listening: bound, then closed again.
int closedPort() {
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    getsockname(s, reinterpret_cast<sockaddr*>(&address), &length);
    close(s);
    return ntohs(address.sin_port);
}
} // namespace

class TestVersionCheck : public QObject {
    Q_OBJECT
private slots:
    void convVersion_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("number");
        QTest::newRow("own version") << "1.001" << 1001;
        QTest::newRow("reply") << "VER. 1.002" << 1002;
        QTest::newRow("padded after the blank") << "VER.   2.345  " << 2345;
        QTest::newRow("two digits before the point") << "VER. 12.345" << -1;
        QTest::newRow("the point is not checked") << "VER. 1x002" << 1002;
        QTest::newRow("extra digits are ignored") << "VER. 1.0029" << 1002;
        QTest::newRow("too short") << "VER. 1.2" << -1;
        QTest::newRow("not digits") << "VER. a.bcd" << -1;
        QTest::newRow("empty") << "" << -1;
        QTest::newRow("text after the first blank only") << "1.001 9.999" << 9999;
    }
    void convVersion() {
        QFETCH(QString, text);
        QFETCH(int, number);
        QCOMPARE(versionNumber(text), number);
    }

    void urls() {
        const VersionService maker = VersionService::maker();
        QCOMPARE(maker.queryUrl(), "http://" + Identity::MakerHost +
                                       "/home/download/GetversionSW.asp?nomesw=QS40283");
        QCOMPARE(maker.downloadPageUrl(),
                 "http://" + Identity::MakerHost + "/Home/download/download.asp#QD40283");
        QCOMPARE(makerHomePageUrl(),
                 "http://" + Identity::MakerHost + "/HOME/default.asp?frompg=QS40283");
        QCOMPARE(localService(8080).queryUrl(),
                 QString("http://127.0.0.1:8080/home/download/GetversionSW.asp?nomesw=QS40283"));
    }

    void replies_data() {
        QTest::addColumn<QByteArray>("response");
        QTest::addColumn<bool>("newer");
        QTest::newRow("newer") << okReply("VER. 1.002") << true;
        QTest::newRow("same") << okReply("VER. 1.001") << false;
        QTest::newRow("lower case is newer") << okReply("ver. 1.002") << true;
        QTest::newRow("blanks around") << okReply("  VER. 1.002\r\n") << true;
        QTest::newRow("zero version") << okReply("VER. 0.000") << false;
        QTest::newRow("zero version, lower case") << okReply("ver. 0.000") << false;
        QTest::newRow("older") << okReply("VER. 0.999") << false;
        QTest::newRow("empty") << okReply("") << false;
        QTest::newRow("too short") << okReply("VER. 1.2") << false;
        QTest::newRow("garbage") << okReply("<html>busy</html>") << false;
        QTest::newRow("server error") << QByteArray("HTTP/1.0 500 Oops\r\n\r\nVER. 9.999") << false;
        QTest::newRow("no HTTP at all") << QByteArray("hello") << false;
    }
    void replies() {
        QFETCH(QByteArray, response);
        QFETCH(bool, newer);
        LocalServer server(response);
        QCOMPARE(isNewerVersionAvailable(localService(server.port())), newer);

        const QByteArray request = server.request();
        QVERIFY2(
            request.startsWith("GET /home/download/GetversionSW.asp?nomesw=QS40283 HTTP/1.0\r\n"),
            request.constData());
        QVERIFY(!request.toLower().contains("\r\ncookie:"));
        QVERIFY(!request.toLower().contains("\r\nauthorization:"));
        QVERIFY(!request.toLower().contains("\r\nproxy-"));
    }

    void bodyComesBackAsText() {
        LocalServer server(okReply("VER. 1.002"));
        QCOMPARE(fetchVersionReply(localService(server.port())), QString("VER. 1.002"));
    }

    void failedRequestIsNotNewer() {
        QCOMPARE(fetchVersionReply(localService(closedPort())), QString());
        QVERIFY(!isNewerVersionAvailable(localService(closedPort())));
    }

    void silentServerGivesUpAtTheTimeout() {
        LocalServer server(QByteArray(), /*answer=*/false);
        QVERIFY(!isNewerVersionAvailable(localService(server.port(), 1000)));
    }

    void queryAnswersWithoutBlockingTheCaller_data() {
        QTest::addColumn<QByteArray>("response");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<bool>("newer");
        QTest::newRow("newer") << okReply("VER. 1.002") << true << true;
        QTest::newRow("silent server") << QByteArray() << false << false;
    }
    void queryAnswersWithoutBlockingTheCaller() {
        // The caller's event loop keeps running (timers fire, windows repaint) and the answer
        // comes as a signal.
        QFETCH(QByteArray, response);
        QFETCH(bool, answer);
        QFETCH(bool, newer);
        LocalServer server(response, answer);
        int ticks = 0;
        QTimer timer;
        connect(&timer, &QTimer::timeout, [&] { ++ticks; });
        timer.start(20);
        VersionQuery query(DirectFetch);
        QSignalSpy finished(&query, &VersionQuery::finished);
        query.start(localService(server.port(), 1000));
        QVERIFY(query.isRunning());
        QVERIFY(finished.wait(5000));
        QCOMPARE(finished.first().first().toBool(), newer);
        QVERIFY(!query.isRunning());
        if (!answer) QVERIFY(ticks > 0);
    }

    void queryGoneBeforeItsAnswerReportsNothing() {
        LocalServer server(QByteArray(), /*answer=*/false);
        auto query = std::make_unique<VersionQuery>(DirectFetch);
        query->start(localService(server.port(), 300));
        query.reset(); // the worker ends on its own; nothing may reach the deleted object
        QTest::qWait(600);
    }
};

QTEST_GUILESS_MAIN(TestVersionCheck)
#include "test_version_check.moc"
