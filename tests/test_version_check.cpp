#include "software_update/version_check.h"
#include "software_update/version_fetch.h"
#include "software_update/version_query.h"
#include "support/local_http_server.h"
#include "workspace/identity.h"

#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {
// The query straight to the network code, as the module of the program's on-demand features
// makes it.
const VersionFetch DirectFetch{prepareVersionQueries, queryVersionService};

// Points a service at the loopback server on the given port. The timeout defaults to 5 s; the
// tests of silent servers pass a shorter one so they end quickly.
VersionService localService(int port, int timeoutMs = 5000) {
    VersionService service;
    service.host = "127.0.0.1";
    service.port = port;
    service.timeout = std::chrono::milliseconds(timeoutMs);
    return service;
}

} // namespace

class TestVersionCheck : public QObject {
    Q_OBJECT
private slots:
    // versionNumber reads the text after the first blank, or the whole text when there is none,
    // skipping padding. It takes one digit, an unchecked character and three digits: "VER. 1x002"
    // gives 1*1000+2 = 1002, and "VER. 1.0029" stops after three digits. Fewer digits, letters, or
    // two digits before the point give -1.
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
        // Only what follows the first blank is read, even when the part before it is itself a
        // version.
        QTest::newRow("text after the first blank only") << "1.001 9.999" << 9999;
    }
    void convVersion() {
        QFETCH(QString, text);
        QFETCH(int, number);
        QCOMPARE(versionNumber(text), number);
    }

    // A service with a non-default port puts it after the host, as the 8080 row shows.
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

    // The rows put the program's own version at 1.001: only a higher reply is newer. The "VER."
    // prefix is matched without regard to case, and a 500 status is not newer even with a 9.999
    // body.
    void replies_data() {
        QTest::addColumn<QByteArray>("response");
        QTest::addColumn<bool>("newer");
        QTest::newRow("newer") << okHttpReply("VER. 1.002") << true;
        QTest::newRow("same") << okHttpReply("VER. 1.001") << false;
        QTest::newRow("lower case is newer") << okHttpReply("ver. 1.002") << true;
        QTest::newRow("blanks around") << okHttpReply("  VER. 1.002\r\n") << true;
        QTest::newRow("zero version") << okHttpReply("VER. 0.000") << false;
        QTest::newRow("zero version, lower case") << okHttpReply("ver. 0.000") << false;
        QTest::newRow("older") << okHttpReply("VER. 0.999") << false;
        QTest::newRow("empty") << okHttpReply("") << false;
        QTest::newRow("too short") << okHttpReply("VER. 1.2") << false;
        QTest::newRow("garbage") << okHttpReply("<html>busy</html>") << false;
        QTest::newRow("server error") << QByteArray("HTTP/1.0 500 Oops\r\n\r\nVER. 9.999") << false;
        QTest::newRow("no HTTP at all") << QByteArray("hello") << false;
    }
    void replies() {
        QFETCH(QByteArray, response);
        QFETCH(bool, newer);
        // The server answers with the given bytes and keeps the request it received, read back
        // below.
        LocalHttpServer server(response);
        QCOMPARE(isNewerVersionAvailable(localService(server.port())), newer);

        // The request must be a plain HTTP/1.0 GET of the query path with no cookie, authorization
        // or proxy headers. The lower-case copy makes the header match case-insensitive, and the
        // leading "\r\n" matches only header names.
        const QByteArray request = server.request();
        QVERIFY2(
            request.startsWith("GET /home/download/GetversionSW.asp?nomesw=QS40283 HTTP/1.0\r\n"),
            request.constData());
        QVERIFY(!request.toLower().contains("\r\ncookie:"));
        QVERIFY(!request.toLower().contains("\r\nauthorization:"));
        QVERIFY(!request.toLower().contains("\r\nproxy-"));
    }

    void bodyComesBackAsText() {
        LocalHttpServer server(okHttpReply("VER. 1.002"));
        QCOMPARE(fetchVersionReply(localService(server.port())), QString("VER. 1.002"));
    }

    // A refused connection yields an empty reply text and never counts as newer.
    void failedRequestIsNotNewer() {
        QCOMPARE(fetchVersionReply(localService(closedLocalPort())), QString());
        QVERIFY(!isNewerVersionAvailable(localService(closedLocalPort())));
    }

    // With answer false the server accepts but never replies; the 1000 ms timeout bounds the wait.
    void silentServerGivesUpAtTheTimeout() {
        LocalHttpServer server(QByteArray(), /*answer=*/false);
        QVERIFY(!isNewerVersionAvailable(localService(server.port(), 1000)));
    }

    // "No update" only for a real answer; no answer says why.
    void outcomeTellsNoAnswerFromUpToDate_data() {
        QTest::addColumn<QByteArray>("response");
        QTest::addColumn<int>("server"); // 0 answers, 1 silent, 2 nobody listens
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("why");
        // Outcomes are stored as int so the data column needs no registered enum type.
        const int newer = int(VersionCheck::Outcome::Newer);
        const int upToDate = int(VersionCheck::Outcome::UpToDate);
        const int unreachable = int(VersionCheck::Outcome::Unreachable);
        QTest::newRow("newer") << okHttpReply("VER. 1.002") << 0 << newer << QString();
        QTest::newRow("same version") << okHttpReply("VER. 1.001") << 0 << upToDate << QString();
        // "VER. 0.000" is a real answer that no version is out, so it is UpToDate with no failure
        // text, unlike a 500 status or no answer.
        QTest::newRow("no version out") << okHttpReply("VER. 0.000") << 0 << upToDate << QString();
        QTest::newRow("server error")
            << QByteArray("HTTP/1.0 500 Oops\r\n\r\n") << 0 << unreachable << "500";
        QTest::newRow("silent server") << QByteArray() << 1 << unreachable << "timed out";
        QTest::newRow("nobody listens") << QByteArray() << 2 << unreachable << "connect";
    }
    void outcomeTellsNoAnswerFromUpToDate() {
        QFETCH(QByteArray, response);
        QFETCH(int, server);
        QFETCH(int, outcome);
        QFETCH(QString, why);
        std::unique_ptr<LocalHttpServer> local;
        // Server 0 answers, 1 listens silently and 2 makes no server at all, so closedLocalPort is
        // queried. The 700 ms timeout keeps the silent case short.
        if (server < 2) local = std::make_unique<LocalHttpServer>(response, server == 0);
        const VersionCheck check = versionCheckOf(
            queryVersionService(localService(local ? local->port() : closedLocalPort(), 700)));
        QCOMPARE(int(check.outcome), outcome);
        // An empty why is contained in any text. The next check is therefore what proves that
        // Newer and UpToDate carry no failure text.
        QVERIFY2(check.failure.contains(why, Qt::CaseInsensitive), qPrintable(check.failure));
        QCOMPARE(check.failure.isEmpty(), why.isEmpty());
    }

    void queryAnswersWithoutBlockingTheCaller_data() {
        QTest::addColumn<QByteArray>("response");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<bool>("newer");
        QTest::newRow("newer") << okHttpReply("VER. 1.002") << true << true;
        QTest::newRow("silent server") << QByteArray() << false << false;
    }
    void queryAnswersWithoutBlockingTheCaller() {
        // The caller's event loop keeps running (timers fire, windows repaint) and the answer
        // comes as a signal.
        QFETCH(QByteArray, response);
        QFETCH(bool, answer);
        QFETCH(bool, newer);
        LocalHttpServer server(response, answer);
        // The 20 ms timer ticks only while this thread's event loop runs. With a silent server the
        // wait lasts about the 1000 ms timeout, so at least one tick proves the loop was not
        // blocked. A fast answer may come before the first tick, so ticks are checked only without
        // an answer.
        int ticks = 0;
        QTimer timer;
        connect(&timer, &QTimer::timeout, [&] { ++ticks; });
        timer.start(20);
        VersionQuery query(DirectFetch);
        QSignalSpy finished(&query, &VersionQuery::finished);
        query.start(localService(server.port(), 1000));
        // start returns at once with the query still running; the finished signal's first argument
        // is the newer flag.
        QVERIFY(query.isRunning());
        QVERIFY(finished.wait(5000));
        QCOMPARE(finished.first().first().toBool(), newer);
        QVERIFY(!query.isRunning());
        if (!answer) QVERIFY(ticks > 0);
    }

    // The query is deleted while its worker still waits out the 300 ms timeout. The 600 ms wait
    // lets the worker end inside this test, so anything it sent to the deleted object would happen
    // here.
    void queryGoneBeforeItsAnswerReportsNothing() {
        LocalHttpServer server(QByteArray(), /*answer=*/false);
        auto query = std::make_unique<VersionQuery>(DirectFetch);
        query->start(localService(server.port(), 300));
        query.reset(); // the worker ends on its own; nothing may reach the deleted object
        QTest::qWait(600);
    }
};

// Sockets, timers and signals need only a QCoreApplication, so no GUI is started.
QTEST_GUILESS_MAIN(TestVersionCheck)
#include "test_version_check.moc"
