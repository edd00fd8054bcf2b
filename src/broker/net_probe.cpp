#include "broker/net_probe.h"

#include <QUrl>

#include <arpa/inet.h>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

bool isLabelCharacter(QChar c) {
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
           (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
           (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('-') ||
           c == QLatin1Char('_');
}

QString addressText(const sockaddr* address) {
    char text[INET6_ADDRSTRLEN] = {};
    if (address->sa_family == AF_INET)
        inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(address)->sin_addr, text,
                  sizeof text);
    else if (address->sa_family == AF_INET6)
        inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(address)->sin6_addr, text,
                  sizeof text);
    return QString::fromLatin1(text);
}

// The lookup runs on a thread of its own: the resolver cannot be interrupted, so a test
// that is cancelled or runs out of time leaves it to finish alone.
struct Lookup {
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    int error = 0;
    QStringList v4, v6;
};

void runLookup(const std::shared_ptr<Lookup>& lookup, const QByteArray& name) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const int error = getaddrinfo(name.constData(), nullptr, &hints, &found);
    QStringList v4, v6;
    for (addrinfo* a = found; a; a = a->ai_next) {
        const QString text = addressText(a->ai_addr);
        QStringList& list = a->ai_family == AF_INET ? v4 : v6;
        if (!text.isEmpty() && !list.contains(text)) list.append(text);
    }
    if (found) freeaddrinfo(found);
    std::lock_guard lock(lookup->mutex);
    lookup->error = error;
    lookup->v4 = v4;
    lookup->v6 = v6;
    lookup->finished = true;
    lookup->done.notify_all();
}

struct SocketAddress {
    sockaddr_storage storage{};
    socklen_t length = 0;
};

bool toSocketAddress(const QString& address, quint16 port, SocketAddress& out) {
    const QByteArray text = address.toLatin1();
    auto* v4 = reinterpret_cast<sockaddr_in*>(&out.storage);
    if (inet_pton(AF_INET, text.constData(), &v4->sin_addr) == 1) {
        v4->sin_family = AF_INET;
        v4->sin_port = htons(port);
        out.length = sizeof(sockaddr_in);
        return true;
    }
    auto* v6 = reinterpret_cast<sockaddr_in6*>(&out.storage);
    if (inet_pton(AF_INET6, text.constData(), &v6->sin6_addr) == 1) {
        v6->sin6_family = AF_INET6;
        v6->sin6_port = htons(port);
        out.length = sizeof(sockaddr_in6);
        return true;
    }
    return false;
}

} // namespace

bool isIpAddress(const QString& host) {
    const QByteArray text = host.toLatin1();
    in6_addr buffer{};
    return inet_pton(AF_INET, text.constData(), &buffer) == 1 ||
           inet_pton(AF_INET6, text.constData(), &buffer) == 1;
}

bool isValidHostName(const QString& host) {
    if (isIpAddress(host)) return true;
    const QString ascii = QString::fromLatin1(QUrl::toAce(host));
    if (ascii.isEmpty() || ascii.size() > 253) return false;
    QString name = ascii;
    if (name.endsWith(QLatin1Char('.'))) name.chop(1);
    for (const QString& label : name.split(QLatin1Char('.'))) {
        if (label.isEmpty() || label.size() > 63) return false;
        if (label.startsWith(QLatin1Char('-')) || label.endsWith(QLatin1Char('-'))) return false;
        for (QChar c : label)
            if (!isLabelCharacter(c)) return false;
    }
    return true;
}

ResolveResult resolveHost(const QString& host, const StepWait& wait) {
    ResolveResult result;
    if (isIpAddress(host)) {
        result.status = ResolveResult::Found;
        result.addresses = {host};
        return result;
    }
    QString name = QString::fromLatin1(QUrl::toAce(host));
    if (name.endsWith(QLatin1Char('.'))) name.chop(1);
    if (name.compare(QLatin1String("invalid"), Qt::CaseInsensitive) == 0 ||
        name.endsWith(QLatin1String(".invalid"), Qt::CaseInsensitive)) {
        result.reason = QString::fromLocal8Bit(gai_strerror(EAI_NONAME));
        return result;
    }

    auto lookup = std::make_shared<Lookup>();
    std::thread(runLookup, lookup, name.toLatin1()).detach();
    std::unique_lock lock(lookup->mutex);
    while (!lookup->finished) {
        if (wait.cancelled()) {
            result.status = ResolveResult::Cancelled;
            return result;
        }
        if (wait.expired()) {
            result.status = ResolveResult::TimedOut;
            return result;
        }
        lookup->done.wait_for(lock, std::chrono::milliseconds(std::max(wait.sliceMs(), 1)));
    }
    if (lookup->error != 0 || (lookup->v4.isEmpty() && lookup->v6.isEmpty())) {
        result.reason =
            QString::fromLocal8Bit(gai_strerror(lookup->error ? lookup->error : EAI_NONAME));
        return result;
    }
    result.status = ResolveResult::Found;
    result.addresses = lookup->v4 + lookup->v6;
    return result;
}

TcpConnectResult connectTcp(const QStringList& addresses, quint16 port, const StepWait& wait) {
    TcpConnectResult result;
    bool refused = false;
    for (const QString& address : addresses) {
        result.address = address;
        SocketAddress target;
        if (!toSocketAddress(address, port, target)) continue;
        const int fd = ::socket(target.storage.ss_family, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0) {
            result.reason = QString::fromLocal8Bit(std::strerror(errno));
            continue;
        }
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
        int error = 0;
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&target.storage), target.length) != 0)
            error = errno;
        if (error == EINPROGRESS) {
            error = 0;
            for (;;) {
                if (wait.cancelled() || wait.expired()) {
                    ::close(fd);
                    result.status =
                        wait.cancelled() ? TcpConnectResult::Cancelled : TcpConnectResult::TimedOut;
                    return result;
                }
                pollfd p{fd, POLLOUT, 0};
                if (::poll(&p, 1, wait.sliceMs()) > 0) {
                    socklen_t length = sizeof error;
                    ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length);
                    break;
                }
            }
        }
        if (error == 0) {
            result.status = TcpConnectResult::Connected;
            result.socket = fd;
            return result;
        }
        ::close(fd);
        if (error == ECONNREFUSED) {
            refused = true;
        } else {
            result.reason = QString::fromLocal8Bit(std::strerror(error));
        }
    }
    result.status = refused && result.reason.isEmpty() ? TcpConnectResult::Refused
                                                       : TcpConnectResult::Unreachable;
    return result;
}

void closeSocket(int socket) {
    if (socket >= 0) ::close(socket);
}
