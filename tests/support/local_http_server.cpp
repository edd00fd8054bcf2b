/*
 * A loopback HTTP server that handles one connection on a thread of its own. The constructor binds
 * and listens before it starts the thread, so a client may connect as soon as the constructor
 * returns. serve() stores the received headers under the mutex for request(), then replies or
 * waits for stop_. The destructor sets stop_ first and then shuts the listener down, so that a
 * pending accept can return before the join.
 */
#include "support/local_http_server.h"

#include "support/test_sockets.h"

#include <chrono>

using namespace TestSockets;

LocalHttpServer::LocalHttpServer(QByteArray response, bool answer)
    : response_(std::move(response)), answer_(answer) {
    listener_ = openTcpSocket();
    port_ = bindLoopback(listener_);
    ::listen(nativeSocket(listener_), 1);
    thread_ = std::thread([this] { serve(); });
}

LocalHttpServer::~LocalHttpServer() {
    stop_ = true;
    ::shutdown(nativeSocket(listener_), ShutdownBoth);
    closeSocket(listener_);
    thread_.join();
}

QByteArray LocalHttpServer::request() {
    std::lock_guard lock(mutex_);
    return request_;
}

void LocalHttpServer::serve() {
    const qintptr client = acceptSocket(listener_);
    if (client < 0) return;
    QByteArray received;
    char buffer[1024];
    // Stops at the first chunk that holds the blank line ending the headers, or when the peer
    // closes; a body is not waited for.
    while (!received.contains("\r\n\r\n")) {
        const qint64 n = receiveBytes(client, buffer, sizeof buffer);
        if (n <= 0) break;
        received.append(buffer, n);
    }
    {
        std::lock_guard lock(mutex_);
        request_ = received;
    }
    if (answer_) {
        sendBytes(client, response_.constData(), response_.size());
    } else {
        while (!stop_)
            std::this_thread::sleep_for(
                std::chrono::milliseconds(10)); // holds the connection without a word
    }
    closeSocket(client);
}

QByteArray okHttpReply(const QByteArray& body) {
    return "HTTP/1.0 200 OK\r\nContent-Type: text/html\r\nContent-Length: " +
           QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

int closedLocalPort() {
    const qintptr s = openTcpSocket();
    const quint16 port = bindLoopback(s);
    closeSocket(s);
    return port;
}
