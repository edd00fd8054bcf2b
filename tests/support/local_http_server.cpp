#include "support/local_http_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

LocalHttpServer::LocalHttpServer(QByteArray response, bool answer)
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

LocalHttpServer::~LocalHttpServer() {
    stop_ = true;
    shutdown(listener_, SHUT_RDWR);
    close(listener_);
    thread_.join();
}

QByteArray LocalHttpServer::request() {
    std::lock_guard lock(mutex_);
    return request_;
}

void LocalHttpServer::serve() {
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

QByteArray okHttpReply(const QByteArray& body) {
    return "HTTP/1.0 200 OK\r\nContent-Type: text/html\r\nContent-Length: " +
           QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

int closedLocalPort() {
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
