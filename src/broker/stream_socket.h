#pragma once

#include <cstdint>
#include <string>
#include <vector>

// TCP as the broker test needs it, the same on POSIX and on Windows (Winsock): numeric
// addresses, the resolver, a non-blocking connect and waiting on a socket. Free of Qt, so
// that the Windows branch is built and run under Wine by the tests.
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
