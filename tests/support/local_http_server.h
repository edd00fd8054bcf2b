#pragma once

#include <QByteArray>

#include <atomic>
#include <mutex>
#include <thread>

// A one-connection HTTP server on 127.0.0.1 in a thread of its own: it records the request
// and answers with a fixed response, or never answers at all.
class LocalHttpServer {
public:
    explicit LocalHttpServer(QByteArray response, bool answer = true);
    ~LocalHttpServer();

    int port() const { return port_; }
    QByteArray request();

private:
    void serve();

    QByteArray response_;
    bool answer_;
    qintptr listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    QByteArray request_;
    std::thread thread_;
};

// "HTTP/1.0 200 OK" with the body.
QByteArray okHttpReply(const QByteArray& body);

// A port on 127.0.0.1 with nobody listening: bound, then closed again.
int closedLocalPort();
