/*
 * Implements StreamSocket over Winsock or POSIX sockets; a block of small platform helpers (error
 * code, handle cast, would-block test, poll entry, send flag, refused and pending codes) is chosen
 * by the preprocessor so the methods below are written once. Sockets made here are set
 * non-blocking; a connect is begun with startConnect, waited on with settled, and concluded by
 * finishConnect, which reads the pending error. The calls that can come before any socket exists
 * (startConnect, isNumericAddress, listenOnLoopback, lookUp) start Winsock first. Handles are
 * plain integers; ownership leaves an object through release and ends with closeHandle.
 */
#include "broker/stream_socket.h"

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <winsock2.h>
#include <ws2tcpip.h>
// After Winsock: windows.h would otherwise bring the old winsock.h.
#include <windows.h>
#else
#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

#include <algorithm>

namespace {

#ifdef _WIN32
// Winsock is started once for the process and stays started until it ends.
void startSockets() {
    // A function-local static is initialised once even with concurrent first callers, such as the
    // lookup thread; a failed start is not retried.
    static const bool started = [] {
        WSADATA data;
        return WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }();
    (void)started;
}
int lastSocketError() {
    return WSAGetLastError();
}
SOCKET native(StreamSocket::Handle socket) {
    return static_cast<SOCKET>(socket);
}
constexpr int InvalidArgument = WSAEINVAL;
bool wouldBlock(int error) {
    // An interrupted call counts as would-block, so callers simply try again later.
    return error == WSAEWOULDBLOCK || error == WSAEINTR;
}
using PollEntry = WSAPOLLFD;
int pollSockets(PollEntry* entries, int count, int ms) {
    return ::WSAPoll(entries, ULONG(count), ms);
}
constexpr int NoSignal = 0; // Windows raises no signal for a closed peer
using IoSize = int;
constexpr int ConnectionRefused = WSAECONNREFUSED;
// A non-blocking connect that has begun answers "would block" on Windows.
constexpr int ConnectPending = WSAEWOULDBLOCK;
#else
void startSockets() {}
int lastSocketError() {
    return errno;
}
int native(StreamSocket::Handle socket) {
    return static_cast<int>(socket);
}
constexpr int InvalidArgument = EINVAL;
bool wouldBlock(int error) {
    return error == EAGAIN || error == EWOULDBLOCK || error == EINTR;
}
using PollEntry = pollfd;
int pollSockets(PollEntry* entries, int count, int ms) {
    return ::poll(entries, nfds_t(count), ms);
}
constexpr int NoSignal = MSG_NOSIGNAL;
using IoSize = std::size_t;
constexpr int ConnectionRefused = ECONNREFUSED;
// On POSIX a begun non-blocking connect reports EINPROGRESS.
constexpr int ConnectPending = EINPROGRESS;
#endif

// sockaddr_storage is large enough for either family; length tells connect how much of it is used.
struct SocketAddress {
    sockaddr_storage storage{};
    socklen_t length = 0;
};

// IPv4 is tried first, then IPv6; anything else, host names included, returns false, which
// startConnect reports as an invalid argument. Example: "::1" fails the AF_INET parse and fills a
// sockaddr_in6 with the port in network byte order.
bool toSocketAddress(const std::string& address, std::uint16_t port, SocketAddress& out) {
    auto* v4 = reinterpret_cast<sockaddr_in*>(&out.storage);
    if (inet_pton(AF_INET, address.c_str(), &v4->sin_addr) == 1) {
        v4->sin_family = AF_INET;
        v4->sin_port = htons(port);
        out.length = sizeof(sockaddr_in);
        return true;
    }
    auto* v6 = reinterpret_cast<sockaddr_in6*>(&out.storage);
    if (inet_pton(AF_INET6, address.c_str(), &v6->sin6_addr) == 1) {
        v6->sin6_family = AF_INET6;
        v6->sin6_port = htons(port);
        out.length = sizeof(sockaddr_in6);
        return true;
    }
    return false;
}

std::string addressText(const sockaddr* address) {
    // Zero-filled, so a family other than IPv4 or IPv6 yields an empty string, which lookUp skips.
    char text[INET6_ADDRSTRLEN] = {};
    if (address->sa_family == AF_INET)
        inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(address)->sin_addr, text,
                  sizeof text);
    else if (address->sa_family == AF_INET6)
        inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(address)->sin6_addr, text,
                  sizeof text);
    return text;
}

// F_GETFL first so the existing status flags are kept while O_NONBLOCK is added.
void setNonBlocking(StreamSocket::Handle socket) {
#ifdef _WIN32
    u_long nonBlocking = 1;
    ::ioctlsocket(native(socket), FIONBIO, &nonBlocking);
#else
    ::fcntl(native(socket), F_SETFL, ::fcntl(native(socket), F_GETFL) | O_NONBLOCK);
#endif
}

StreamSocket::Handle openNonBlocking(int family, int& error) {
#ifdef _WIN32
    const SOCKET socket = ::socket(family, SOCK_STREAM, IPPROTO_TCP);
    if (socket == INVALID_SOCKET) {
        error = lastSocketError();
        return StreamSocket::NoHandle;
    }
    setNonBlocking(static_cast<StreamSocket::Handle>(socket));
    return static_cast<StreamSocket::Handle>(socket);
#else
    // SOCK_CLOEXEC keeps the descriptor out of child processes started later.
    const int socket = ::socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket < 0) {
        error = lastSocketError();
        return StreamSocket::NoHandle;
    }
    setNonBlocking(socket);
    return socket;
#endif
}

} // namespace

StreamSocket::Start StreamSocket::startConnect(const std::string& address, std::uint16_t port) {
    // Any socket left from an earlier attempt is closed first, so one object can be reused.
    close();
    startSockets();
    SocketAddress target;
    if (!toSocketAddress(address, port, target)) {
        error_ = InvalidArgument;
        return Start::Failed;
    }
    // The family comes from the parsed address, so an IPv6 literal gets an IPv6 socket.
    handle_ = openNonBlocking(target.storage.ss_family, error_);
    if (handle_ == NoHandle) return Start::Failed;
    // A connect may finish at once; otherwise it reports the pending code and settled and
    // finishConnect complete it.
    if (::connect(native(handle_), reinterpret_cast<const sockaddr*>(&target.storage),
                  target.length) == 0)
        return Start::Connected;
    error_ = lastSocketError();
    if (error_ == ConnectPending) return Start::InProgress;
    // Any other code is final; error_ keeps it after close, for refused() and errorText.
    close();
    return Start::Failed;
}

bool StreamSocket::finishConnect() {
    int pending = 0;
    socklen_t length = sizeof pending;
    // SO_ERROR holds the outcome of the background connect; if getsockopt itself fails, its own
    // error is taken as the outcome.
    if (::getsockopt(native(handle_), SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&pending),
                     &length) != 0)
        pending = lastSocketError();
    if (pending == 0) return true;
    error_ = pending;
    // On failure the handle is closed here, so callers only look at error() and refused().
    close();
    return false;
}

bool StreamSocket::refused() const {
    return error_ == ConnectionRefused;
}

// Afterwards the object no longer owns the handle, so its destructor will not close it.
StreamSocket::Handle StreamSocket::release() {
    const Handle socket = handle_;
    handle_ = NoHandle;
    return socket;
}

void StreamSocket::close() {
    closeHandle(release());
}

// False for no handle, for a time-out and for a failed wait; a failed connect still counts as
// ready, since poll marks it writable with an error and select puts it in the failed set.
bool StreamSocket::waitFor(Handle socket, Direction direction, int ms) {
    if (socket == NoHandle) return false;
#ifdef _WIN32
    // select, not WSAPoll: WSAPoll never reports a refused connect on older Windows.
    fd_set ready, failed;
    FD_ZERO(&ready);
    FD_ZERO(&failed);
    FD_SET(native(socket), &ready);
    FD_SET(native(socket), &failed); // where Windows reports a failed connect
    // Example: 1500 ms becomes 1 s and 500000 µs; a negative ms is treated as 0, an immediate
    // check.
    timeval timeout{std::max(ms, 0) / 1000, std::max(ms, 0) % 1000 * 1000};
    return ::select(0, direction == Direction::Read ? &ready : nullptr,
                    direction == Direction::Write ? &ready : nullptr, &failed, &timeout) > 0;
#else
    pollfd entry{native(socket),
                 static_cast<short>(direction == Direction::Read ? POLLIN : POLLOUT), 0};
    return ::poll(&entry, 1, std::max(ms, 0)) > 0;
#endif
}

void StreamSocket::closeHandle(Handle socket) {
    if (socket == NoHandle) return;
#ifdef _WIN32
    ::closesocket(native(socket));
#else
    ::close(native(socket));
#endif
}

std::string StreamSocket::errorText(int error) {
#ifdef _WIN32
    char text[512] = {};
    const DWORD length =
        FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                       static_cast<DWORD>(error), 0, text, sizeof text, nullptr);
    std::string words(text, length);
    // FormatMessage ends its text with a line break, cut here; a code the system has no text for
    // gives "error N".
    while (!words.empty() && (words.back() == '\r' || words.back() == '\n' || words.back() == ' '))
        words.pop_back();
    return words.empty() ? "error " + std::to_string(error) : words;
#else
    return std::strerror(error);
#endif
}

bool StreamSocket::isNumericAddress(const std::string& text) {
    startSockets();
    // in6_addr is big enough for either parse; only the return values matter.
    in6_addr buffer{};
    return inet_pton(AF_INET, text.c_str(), &buffer) == 1 ||
           inet_pton(AF_INET6, text.c_str(), &buffer) == 1;
}

StreamSocket::Handle StreamSocket::listenOnLoopback(std::uint16_t& port, int& error) {
    startSockets();
    const Handle listener = openNonBlocking(AF_INET, error);
    if (listener == NoHandle) return NoHandle;
    // Port 0 in the zeroed address lets the system pick one; getsockname reads the choice back
    // into local.
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof local;
    // A backlog of 1 holds one waiting connection; any failing step closes the listener and
    // reports its code.
    if (::bind(native(listener), reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 ||
        ::listen(native(listener), 1) != 0 ||
        ::getsockname(native(listener), reinterpret_cast<sockaddr*>(&local), &length) != 0) {
        error = lastSocketError();
        closeHandle(listener);
        return NoHandle;
    }
    port = ntohs(local.sin_port);
    return listener;
}

StreamSocket::Handle StreamSocket::acceptConnection(Handle listener) {
#ifdef _WIN32
    const SOCKET accepted = ::accept(native(listener), nullptr, nullptr);
    if (accepted == INVALID_SOCKET) return NoHandle;
    const Handle socket = static_cast<Handle>(accepted);
#else
    // accept4 sets close-on-exec in the same call; on a non-blocking listener it fails, giving
    // NoHandle, when nobody waits.
    const int socket = ::accept4(native(listener), nullptr, nullptr, SOCK_CLOEXEC);
    if (socket < 0) return NoHandle;
#endif
    // The accepted socket is made non-blocking in its own right, like the sockets opened by
    // openNonBlocking.
    setNonBlocking(socket);
    return socket;
}

long long StreamSocket::receiveSome(Handle socket, char* data, std::size_t size, int& error) {
    error = 0;
    const auto done = ::recv(native(socket), data, IoSize(size), 0);
    if (done > 0) return done;
    // recv returns 0 at the peer's orderly close; it becomes -1 with error 0 so that 0 can mean
    // would block.
    if (done == 0) return -1; // the end of the stream
    const int code = lastSocketError();
    if (wouldBlock(code)) return 0;
    error = code;
    return -1;
}

long long StreamSocket::sendSome(Handle socket, const char* data, std::size_t size, int& error) {
    error = 0;
    // MSG_NOSIGNAL keeps a send to a closed peer from raising SIGPIPE, so the call fails with an
    // error code instead.
    const auto done = ::send(native(socket), data, IoSize(size), NoSignal);
    if (done >= 0) return done;
    const int code = lastSocketError();
    if (wouldBlock(code)) return 0;
    error = code;
    return -1;
}

void StreamSocket::shutDown(Handle socket) {
#ifdef _WIN32
    ::shutdown(native(socket), SD_BOTH);
#else
    ::shutdown(native(socket), SHUT_RDWR);
#endif
}

bool StreamSocket::waitForAny(Watch* watches, int count, int ms) {
    // Entries are built fresh on each call from the watches, in the same order, and the results go
    // back into the same watches.
    std::vector<PollEntry> entries(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        entries[i].fd = native(watches[i].socket);
        entries[i].events =
            static_cast<short>((watches[i].read ? POLLIN : 0) | (watches[i].write ? POLLOUT : 0));
        entries[i].revents = 0;
    }
    const int ready = pollSockets(entries.data(), count, std::max(ms, 0));
    // An interrupted wait returns true without touching the watches, so their results stay as an
    // earlier call left them.
    if (ready < 0) return wouldBlock(lastSocketError());
    for (int i = 0; i < count; ++i) {
        const short got = entries[i].revents;
        watches[i].readable = (got & POLLIN) != 0;
        watches[i].writable = (got & POLLOUT) != 0;
        // poll reports POLLHUP and POLLERR even when they were not asked for.
        watches[i].failed = (got & (POLLHUP | POLLERR)) != 0;
    }
    return true;
}

StreamSocket::Lookup StreamSocket::lookUp(const std::string& name) {
    startSockets();
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    Lookup lookup;
    lookup.error = getaddrinfo(name.c_str(), nullptr, &hints, &found);
    for (addrinfo* entry = found; entry; entry = entry->ai_next) {
        const std::string text = addressText(entry->ai_addr);
        std::vector<std::string>& list = entry->ai_family == AF_INET ? lookup.v4 : lookup.v6;
        if (!text.empty() && std::find(list.begin(), list.end(), text) == list.end())
            list.push_back(text);
    }
    // found stays null when getaddrinfo fails, so the loop above does nothing and error carries
    // the code.
    if (found) freeaddrinfo(found);
    return lookup;
}

std::string StreamSocket::lookupErrorText(int error) {
#ifdef _WIN32
    // The narrow form by name: Qt builds with UNICODE, where gai_strerror is the wide one.
    return gai_strerrorA(error);
#else
    return gai_strerror(error);
#endif
}

// resolveHost uses this code where it decides by itself that a name cannot resolve.
int StreamSocket::nameNotFound() {
    return EAI_NONAME;
}
