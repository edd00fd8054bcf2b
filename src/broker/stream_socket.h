#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// TCP as the broker test and the inbound relay need it, the same on POSIX and on Windows
// (Winsock): numeric addresses, the resolver, a non-blocking connect, a listener on the
// loopback address, moving bytes without blocking and waiting on sockets. Free of Qt, so that
// the Windows branch is built and run under Wine by the tests.
class StreamSocket {
public:
    using Handle = std::intptr_t; // a SOCKET on Windows, a file descriptor elsewhere
    static constexpr Handle NoHandle = -1;
    enum class Direction { Read, Write };
    enum class Start { Connected, InProgress, Failed };

    StreamSocket() = default;
    ~StreamSocket() { close(); }
    StreamSocket(const StreamSocket&) = delete;
    StreamSocket& operator=(const StreamSocket&) = delete;

    // Opens a non-blocking socket of the numeric address's family and starts connecting;
    // Failed leaves the system's error code in error().
    Start startConnect(const std::string& address, std::uint16_t port);
    // After InProgress: whether the attempt has settled within ms, then its outcome (true
    // when connected, else the code is in error()).
    bool settled(int ms) const { return waitFor(handle_, Direction::Write, ms); }
    bool finishConnect();

    int error() const { return error_; }
    bool refused() const;
    // The open socket goes to the caller, who closes it with closeHandle().
    Handle release();
    void close();

    // Whether the socket is ready to read (or write) within ms.
    static bool waitFor(Handle socket, Direction direction, int ms);
    static void closeHandle(Handle socket);
    // The system's words for an error code of the calls above.
    static std::string errorText(int error);

    static bool isNumericAddress(const std::string& text);

    // A listening socket on 127.0.0.1 at a port the system picks (given in port); NoHandle
    // with the system's code in error when there is none.
    static Handle listenOnLoopback(std::uint16_t& port, int& error);
    // The connection waiting on the listener, non-blocking; NoHandle when none waits.
    static Handle acceptConnection(Handle listener);

    // Moves bytes without blocking: the count, 0 when the socket would block, -1 at the end
    // of the stream (error 0) or on an error (the system's code in error).
    static long long receiveSome(Handle socket, char* data, std::size_t size, int& error);
    static long long sendSome(Handle socket, const char* data, std::size_t size, int& error);
    // Ends both directions; the peer reads the end of the stream.
    static void shutDown(Handle socket);

    // One socket of waitForAny: what to wait for, and after it, what happened.
    struct Watch {
        Handle socket = NoHandle;
        bool read = false;
        bool write = false;
        bool readable = false; // data or the end of the stream can be read
        bool writable = false;
        bool failed = false; // the peer hung up or the socket has an error: a read tells which
    };
    // Waits up to ms for any of the watched sockets; false on an error of the wait itself.
    static bool waitForAny(Watch* watches, int count, int ms);

    struct Lookup {
        int error = 0;               // the resolver's code, 0 when it answered
        std::vector<std::string> v4; // each address once, in the resolver's order
        std::vector<std::string> v6;
    };
    // Asks the platform's resolver; blocks until it answers.
    static Lookup lookUp(const std::string& name);
    static std::string lookupErrorText(int error);
    static int nameNotFound(); // the resolver's code for a name that does not exist

private:
    Handle handle_ = NoHandle;
    int error_ = 0;
};
