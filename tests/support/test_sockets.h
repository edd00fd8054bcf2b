#pragma once

// The few socket calls of the tests' own servers (FakeBroker, LocalHttpServer): BSD sockets on
// Linux, Winsock on Windows. A socket is held as a qintptr (-1 when there is none), so that the
// headers of the servers need neither system header.

#include <QtGlobal>

#ifdef Q_OS_WIN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace TestSockets {

#ifdef Q_OS_WIN
using NativeSocket = SOCKET;
using SocketPoll = WSAPOLLFD;
inline constexpr int NoSignalFlag = 0;
inline constexpr int ShutdownBoth = SD_BOTH;
#else
using NativeSocket = int;
using SocketPoll = pollfd;
inline constexpr int NoSignalFlag = MSG_NOSIGNAL;
inline constexpr int ShutdownBoth = SHUT_RDWR;
#endif

inline NativeSocket nativeSocket(qintptr socket) {
    return NativeSocket(socket);
}

// A TCP socket (Winsock started first, once per process; it counts its starts).
inline qintptr openTcpSocket() {
#ifdef Q_OS_WIN
    static const bool started = [] {
        WSADATA data;
        return WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }();
    if (!started) return -1;
    const SOCKET made = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    return made == INVALID_SOCKET ? -1 : qintptr(made);
#else
    return ::socket(AF_INET, SOCK_STREAM, 0);
#endif
}

inline qintptr acceptSocket(qintptr listener) {
#ifdef Q_OS_WIN
    const SOCKET accepted = ::accept(nativeSocket(listener), nullptr, nullptr);
    return accepted == INVALID_SOCKET ? -1 : qintptr(accepted);
#else
    return ::accept(nativeSocket(listener), nullptr, nullptr);
#endif
}

inline void closeSocket(qintptr socket) {
#ifdef Q_OS_WIN
    ::closesocket(nativeSocket(socket));
#else
    ::close(nativeSocket(socket));
#endif
}

// Waits up to timeoutMs for bytes (or the peer's close) on the socket: true when there are.
inline bool socketReadable(qintptr socket, int timeoutMs) {
    SocketPoll entry{};
    entry.fd = nativeSocket(socket);
    entry.events = POLLIN;
#ifdef Q_OS_WIN
    return ::WSAPoll(&entry, 1, timeoutMs) > 0;
#else
    return ::poll(&entry, 1, timeoutMs) > 0;
#endif
}

inline qint64 receiveBytes(qintptr socket, char* into, qint64 size, int flags = 0) {
    return ::recv(nativeSocket(socket), into, int(size), flags);
}

inline qint64 sendBytes(qintptr socket, const char* bytes, qint64 size) {
    return ::send(nativeSocket(socket), bytes, int(size), NoSignalFlag);
}

// Binds the socket to 127.0.0.1 on a free port and gives the port (0 when it failed).
inline quint16 bindLoopback(qintptr socket) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(nativeSocket(socket), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::getsockname(nativeSocket(socket), reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return 0;
    return ntohs(address.sin_port);
}

} // namespace TestSockets
