// Runs the Windows-only units under Wine: the echo through the system's ICMP helper (against
// the loopback address, and against helpers that play a silent or misbehaving host), the
// window mode of the programs we start, and the broker test's TCP calls on Winsock. Free of Qt;
// built with the MinGW-w64 compiler by run_windows_tests.sh. Prints one line per case; exit 0 all
// passed, 1 a case failed, 77 the loopback echo cannot be tried on this host (the reason is
// printed).

#include "broker/stream_socket.h"
#include "device/startup_window.h"
#include "device/windows_icmp_echo.h"

#include <ws2tcpip.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int SkipExit = 77;
// Raised by expect, expectTrue and windowMode's own failure path; main turns any non-zero count
// into exit code 1.
int failures = 0;

// Gives each outcome a printable name for the PASS and FAIL lines; the trailing return covers a
// value outside the enumeration.
const char* nameOf(EchoOutcome outcome) {
    switch (outcome) {
    case EchoOutcome::Reply:
        return "Reply";
    case EchoOutcome::NoReply:
        return "NoReply";
    case EchoOutcome::NoRoute:
        return "NoRoute";
    case EchoOutcome::NotPermitted:
        return "NotPermitted";
    case EchoOutcome::Failure:
        return "Failure";
    }
    return "?";
}

void expect(const std::string& what, EchoOutcome got, EchoOutcome wanted) {
    if (got == wanted) {
        std::printf("PASS %s: %s\n", what.c_str(), nameOf(got));
    } else {
        std::printf("FAIL %s: %s, expected %s\n", what.c_str(), nameOf(got), nameOf(wanted));
        ++failures;
    }
}

void expectTrue(const std::string& what, bool ok) {
    std::printf("%s %s\n", ok ? "PASS" : "FAIL", what.c_str());
    if (!ok) ++failures;
}

constexpr Ipv4Octets Loopback{127, 0, 0, 1};

// ---- A scripted stand-in for the system's ICMP helper ----------------------------------

// How the stand-in answers the one request it gets.
struct Script {
    // Later answers from a separate thread after a delay and then signals the event. AtOnce fills
    // the reply buffer inside the send and returns one reply. Never leaves the request pending,
    // with no thread and no signalled event.
    enum class Reports { Later, AtOnce, Never } reports = Reports::Later;
    DWORD sendError = ERROR_IO_PENDING; // when not pending: the request fails with this at once
    bool withEntry = true;              // the buffer holds a reply entry (else parse finds none)
    DWORD status = IP_SUCCESS;          // the entry's status, or the error of an empty parse
    bool foreignAddress = false;        // the entry names another address than the target
    bool foreignData = false;           // the entry carries other data than the request
    bool createFails = false;
};

// Global because the fake helper functions are plain function pointers with fixed signatures and
// cannot carry state; echoScripted sets it before each run.
Script script;
std::thread reporter;
// Raised by each successful fake open and lowered by each close of fakeHandle, so zero after the
// scripted runs means every opened handle was closed.
int openHandles = 0;
// A fixed sentinel that is never dereferenced; fakeClose only compares against it.
HANDLE fakeHandle = reinterpret_cast<HANDLE>(0x4711);

// When told to fail, it reports access denied through the last error and returns
// INVALID_HANDLE_VALUE without counting a handle.
HANDLE WINAPI fakeCreate() {
    if (script.createFails) {
        SetLastError(ERROR_ACCESS_DENIED);
        return INVALID_HANDLE_VALUE;
    }
    ++openHandles;
    return fakeHandle;
}

BOOL WINAPI fakeClose(HANDLE handle) {
    if (handle == fakeHandle) --openHandles;
    return TRUE;
}

// Lays out a reply as one ICMP_ECHO_REPLY at the start of the buffer, with the echoed data copied
// directly behind it and Data pointing at that copy.
void writeEntry(IPAddr destination, const void* data, WORD size, void* buffer) {
    auto* entry = static_cast<ICMP_ECHO_REPLY*>(buffer);
    auto* copy = reinterpret_cast<unsigned char*>(entry + 1);
    std::memcpy(copy, data, size);
    // Flipping every bit of the first data byte makes the echoed data differ from the request.
    if (script.foreignData) copy[0] ^= 0xFF;
    // The XOR changes one bit of the address, so the entry no longer names the target while the
    // rest of the address stays the same.
    entry->Address = script.foreignAddress ? destination ^ 0x01000000 : destination;
    entry->Status = script.status;
    entry->RoundTripTime = 1;
    entry->DataSize = size;
    entry->Data = copy;
}

// Deduces the type of the APC routine parameter, which differs between SDK headers.
template <typename Apc>
DWORD WINAPI fakeSend(HANDLE, HANDLE event, Apc, PVOID, IPAddr destination, LPVOID data, WORD size,
                      PIP_OPTION_INFORMATION, LPVOID reply, DWORD, DWORD timeout) {
    // Any scripted error other than pending makes the send fail at once: it returns zero with that
    // error as the last error.
    if (script.sendError != ERROR_IO_PENDING) {
        SetLastError(script.sendError);
        return 0;
    }
    if (script.reports == Script::Reports::AtOnce) {
        writeEntry(destination, data, size, reply);
        return 1;
    }
    if (script.reports == Script::Reports::Later) {
        // The request data is copied into the thread's own vector, so the later write does not
        // depend on the caller's buffer after fakeSend has returned.
        std::vector<unsigned char> copy(static_cast<unsigned char*>(data),
                                        static_cast<unsigned char*>(data) + size);
        reporter = std::thread([=] {
            // A successful entry is reported after 5 ms. A missing entry or an error status is
            // reported only after the whole timeout, so the silent case with 400 ms keeps the echo
            // waiting long enough for its callback to run five or more times.
            Sleep(script.withEntry && script.status == IP_SUCCESS ? 5 : timeout);
            // Without an entry nothing is written, and fakeParse alone reports the status.
            if (script.withEntry) writeEntry(destination, copy.data(), size, reply);
            SetEvent(event);
        });
    }
    SetLastError(ERROR_IO_PENDING); // after starting the thread, which may change it
    return 0;
}

// Returns one reply when the script has an entry. Otherwise it returns zero with the scripted
// status as the last error, such as IP_REQ_TIMED_OUT for the silent host, or IP_SUCCESS for the
// case expected to give Failure.
DWORD WINAPI fakeParse(LPVOID, DWORD) {
    if (script.withEntry) return 1;
    SetLastError(script.status);
    return 0;
}

// Bundles the four fakes into the helper table that windowsIcmpEcho takes as its last argument, in
// place of the system functions.
IcmpHelper scriptedHelper() {
    IcmpHelper helper;
    helper.createFile = fakeCreate;
    helper.sendEcho2 = fakeSend;
    helper.parseReplies = fakeParse;
    helper.closeHandle = fakeClose;
    return helper;
}

// The reporter is joined before returning. This stops a late thread from reading the global script
// after the next case has overwritten it. Assigning a new thread to reporter while it is still
// joinable would terminate the program.
EchoOutcome echoScripted(const Script& s, int timeoutMs, int* waits = nullptr) {
    script = s;
    EchoWait wait;
    // The callback only counts calls, so a case can check how often the echo served the wait while
    // its request was pending.
    if (waits) wait.callback = [waits] { ++*waits; };
    const EchoOutcome outcome = windowsIcmpEcho(Loopback, timeoutMs, wait, scriptedHelper());
    if (reporter.joinable()) reporter.join();
    return outcome;
}

void scriptedHosts() {
    int waits = 0;
    Script silent;
    silent.withEntry = false;
    silent.status = IP_REQ_TIMED_OUT;
    expect("silent host: the helper reports the time-out", echoScripted(silent, 400, &waits),
           EchoOutcome::NoReply);
    expectTrue("silent host: the window was served while waiting (" + std::to_string(waits) +
                   " times)",
               waits >= 5);

    Script timedOutEntry;
    timedOutEntry.status = IP_REQ_TIMED_OUT;
    expect("silent host: a reply entry saying timed out", echoScripted(timedOutEntry, 100),
           EchoOutcome::NoReply);

    Script timedOutAtOnce;
    timedOutAtOnce.sendError = IP_REQ_TIMED_OUT;
    expect("silent host: the send itself says timed out", echoScripted(timedOutAtOnce, 100),
           EchoOutcome::NoReply);

    Script answers;
    expect("our reply, reported later", echoScripted(answers, 400), EchoOutcome::Reply);
    answers.reports = Script::Reports::AtOnce;
    expect("our reply, reported at once", echoScripted(answers, 400), EchoOutcome::Reply);

    Script otherHost;
    otherHost.foreignAddress = true;
    expect("a success from another address", echoScripted(otherHost, 400), EchoOutcome::NoReply);
    Script otherData;
    otherData.foreignData = true;
    expect("a success carrying other data", echoScripted(otherData, 400), EchoOutcome::NoReply);

    Script unreachable;
    unreachable.status = IP_DEST_HOST_UNREACHABLE;
    expect("the network says host unreachable", echoScripted(unreachable, 100),
           EchoOutcome::NoReply);

    Script badDestination;
    badDestination.sendError = IP_BAD_DESTINATION;
    expect("the helper refuses the destination", echoScripted(badDestination, 100),
           EchoOutcome::Failure);
    Script noRoute;
    noRoute.sendError = ERROR_NETWORK_UNREACHABLE;
    expect("no route on this machine", echoScripted(noRoute, 100), EchoOutcome::Failure);

    Script noHelper;
    noHelper.createFails = true;
    expect("the helper cannot be opened", echoScripted(noHelper, 100), EchoOutcome::Failure);

    Script emptyButSuccess;
    emptyButSuccess.withEntry = false;
    emptyButSuccess.status = IP_SUCCESS;
    expect("no reply entry although the status says success", echoScripted(emptyButSuccess, 50),
           EchoOutcome::Failure);

    // Checked before the Never case, whose request and handle stay with the helper, so the count
    // covers only the runs that finished.
    expectTrue("every helper handle that was opened was closed", openHandles == 0);

    // Its request stays pending: the echo leaves it (and its handle) to the helper.
    Script neverReports;
    neverReports.reports = Script::Reports::Never;
    expect("the helper never reports", echoScripted(neverReports, 50), EchoOutcome::Failure);
}

void statusTable() {
    struct Row {
        DWORD status;
        EchoOutcome outcome;
    };
    // Each status an unanswered request can end with, paired with the outcome it must map to. The
    // remote-side statuses (time-out, unreachable net, host or port, TTL expired) give NoReply.
    // Errors of the request, of resources or of the local network give Failure.
    const Row rows[] = {
        {IP_REQ_TIMED_OUT, EchoOutcome::NoReply},
        {IP_DEST_NET_UNREACHABLE, EchoOutcome::NoReply},
        {IP_DEST_HOST_UNREACHABLE, EchoOutcome::NoReply},
        {IP_DEST_PORT_UNREACHABLE, EchoOutcome::NoReply},
        {IP_TTL_EXPIRED_TRANSIT, EchoOutcome::NoReply},
        {IP_BAD_DESTINATION, EchoOutcome::Failure},
        {IP_NO_RESOURCES, EchoOutcome::Failure},
        {IP_GENERAL_FAILURE, EchoOutcome::Failure},
        {IP_BUF_TOO_SMALL, EchoOutcome::Failure},
        {ERROR_INVALID_PARAMETER, EchoOutcome::Failure},
        {ERROR_NOT_ENOUGH_MEMORY, EchoOutcome::Failure},
        {ERROR_NETWORK_UNREACHABLE, EchoOutcome::Failure},
        {IP_SUCCESS, EchoOutcome::Failure}, // success without a reply is no answer of ours
    };
    // Each row prints one PASS or FAIL line, named by the status number.
    for (const Row& row : rows)
        expect("status " + std::to_string(row.status), outcomeOfUnansweredEcho(row.status),
               row.outcome);
}

// ---- The real helper, loopback only -------------------------------------------------------

bool loopback() {
    // Checks first whether the real helper can be opened at all; the printed code is GetLastError
    // right after that check.
    if (!windowsIcmpAvailable()) {
        std::printf("SKIP loopback: IcmpCreateFile fails on this host (error %lu)\n",
                    GetLastError());
        return false;
    }
    int waits = 0;
    const EchoWait wait{[&waits] { ++waits; }, 20};
    const EchoOutcome first = windowsIcmpEcho(Loopback, 400, wait);
    // Only a Failure on the first echo is taken as the host being unable to send and turns into a
    // skip; any other outcome is judged as a test result.
    if (first == EchoOutcome::Failure) {
        std::printf("SKIP loopback: the ICMP helper cannot send on this host (Wine needs an ICMP "
                    "socket: net.ipv4.ping_group_range covering the user's group, or "
                    "CAP_NET_RAW)\n");
        return false;
    }
    expect("127.0.0.1 answers", first, EchoOutcome::Reply);
    // Several requests in a row each find their own reply.
    expect("127.0.0.1 answers again", windowsIcmpEcho(Loopback, 400, wait), EchoOutcome::Reply);
    // The two-argument form runs the echo without any wait callback.
    expect("127.0.0.1 answers without a wait callback", windowsIcmpEcho(Loopback, 400),
           EchoOutcome::Reply);
    return true;
}

// ---- Window mode of a started program ----------------------------------------------------

constexpr DWORD NoShowWindowFlag = 1000;

// The child's side: what its startup information asks of its window.
int reportWindowMode() {
    // cb must hold the structure size before the call, as Win32 structures require.
    STARTUPINFOW info{};
    info.cb = sizeof info;
    GetStartupInfoW(&info);
    // The mode becomes the process's exit code. NoShowWindowFlag lies outside the show-mode values
    // the parent compares with, so a start without STARTF_USESHOWWINDOW fails both checks.
    return (info.dwFlags & STARTF_USESHOWWINDOW) ? info.wShowWindow : NoShowWindowFlag;
}

void windowMode(bool hidden) {
    // The driver starts itself: the same executable with --report-window, which main routes
    // straight to reportWindowMode.
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    // The path is quoted so that argv[0] stays one argument even with spaces. CreateProcessW needs
    // a writable command line, hence the std::wstring buffer passed through data().
    std::wstring commandLine = L"\"" + std::wstring(self) + L"\" --report-window";
    STARTUPINFOW info{};
    info.cb = sizeof info;
    setStartupWindow(info, hidden);
    PROCESS_INFORMATION process{};
    const char* what = hidden ? "a program started hidden" : "a program started normal";
    if (!CreateProcessW(self, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &info, &process)) {
        std::printf("FAIL %s: CreateProcessW error %lu\n", what, GetLastError());
        ++failures;
        return;
    }
    // Waits up to 30 seconds for the child, then reads its exit code as the show mode it saw; the
    // thread and process handles are closed in either case.
    WaitForSingleObject(process.hProcess, 30000);
    DWORD seen = 0;
    GetExitCodeProcess(process.hProcess, &seen);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    const DWORD wanted = hidden ? SW_HIDE : SW_SHOWNORMAL;
    expectTrue(std::string(what) + " sees show mode " + std::to_string(seen) + ", expected " +
                   std::to_string(wanted),
               seen == wanted);
}

// ---- The broker test's TCP calls on Winsock (loopback only) -----------------------------

// A socket listening on 127.0.0.1 at a port the system picks.
SOCKET listenOnLoopback(std::uint16_t& port) {
    const SOCKET listener = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int length = sizeof address;
    // The zeroed address has port zero, so bind picks a free port and getsockname reads the chosen
    // one back; any failing step returns INVALID_SOCKET.
    if (listener == INVALID_SOCKET ||
        bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(listener, 4) != 0 ||
        getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return INVALID_SOCKET;
    // sin_port is in network byte order, so it is converted before use.
    port = ntohs(address.sin_port);
    return listener;
}

// Connects as the broker test does: start, then wait in short slices until it settles.
StreamSocket::Start connectTo(StreamSocket& client, std::uint16_t port) {
    // Polls in up to 200 slices of 50 ms, about 10 seconds at most. A connection still in progress
    // after that is returned as InProgress, which matches neither Connected nor Failed in the
    // checks.
    StreamSocket::Start start = client.startConnect("127.0.0.1", port);
    for (int slice = 0; start == StreamSocket::Start::InProgress && slice < 200; ++slice)
        if (client.settled(50))
            start = client.finishConnect() ? StreamSocket::Start::Connected
                                           : StreamSocket::Start::Failed;
    return start;
}

void brokerSockets() {
    using Start = StreamSocket::Start;
    using Direction = StreamSocket::Direction;
    WSADATA data;
    // Winsock version 2.2 is requested before the first socket call of these cases.
    WSAStartup(MAKEWORD(2, 2), &data);
    std::uint16_t port = 0;
    const SOCKET listener = listenOnLoopback(port);
    expectTrue("a listener on 127.0.0.1 for the socket cases", listener != INVALID_SOCKET);
    if (listener == INVALID_SOCKET) return;

    StreamSocket client;
    expectTrue("connects to a listening port", connectTo(client, port) == Start::Connected);
    // Takes the connection off the listener's queue, so the test can send from the server side.
    const SOCKET accepted = accept(listener, nullptr, nullptr);
    // release hands the client's socket out of the StreamSocket, so it is used through the static
    // functions and closed with closeHandle below.
    const StreamSocket::Handle handle = client.release();
    expectTrue("nothing to read before the peer sends",
               !StreamSocket::waitFor(handle, Direction::Read, 50));
    send(accepted, "x", 1, 0);
    expectTrue("readable once the peer sends",
               StreamSocket::waitFor(handle, Direction::Read, 5000));
    closesocket(accepted);
    StreamSocket::closeHandle(handle);
    // Closing the listener frees its port, so the next connect to that same port finds no listener
    // and is refused.
    closesocket(listener);

    StreamSocket refusedClient;
    expectTrue("a port nobody listens on is refused",
               connectTo(refusedClient, port) == Start::Failed && refusedClient.refused());
    expectTrue("the refusal has the system's words",
               !StreamSocket::errorText(refusedClient.error()).empty());
    StreamSocket badAddress;
    // 300 is not a valid IPv4 octet, so startConnect is expected to fail without making a socket.
    expectTrue("an address that is not one is refused before any socket",
               badAddress.startConnect("300.1.2.3", port) == Start::Failed);

    expectTrue("127.0.0.1 and ::1 are numeric addresses",
               StreamSocket::isNumericAddress("127.0.0.1") &&
                   StreamSocket::isNumericAddress("::1"));
    expectTrue("a host name is not", !StreamSocket::isNumericAddress("broker.example"));
    const StreamSocket::Lookup lookup = StreamSocket::lookUp("127.0.0.1");
    expectTrue("the resolver answers a numeric address with itself",
               lookup.error == 0 && lookup.v4 == std::vector<std::string>{"127.0.0.1"});
    expectTrue("the resolver's words for a missing name",
               !StreamSocket::lookupErrorText(StreamSocket::nameNotFound()).empty());
}

// The relay's side of the sockets: its own listener, the connection it accepts, bytes moved
// both ways without blocking, the wait on two sockets, and the end of the stream.
void relaySockets() {
    std::uint16_t port = 0;
    int error = 0;
    const StreamSocket::Handle listener = StreamSocket::listenOnLoopback(port, error);
    expectTrue("the relay listens on 127.0.0.1 at a port of the system's choice",
               listener != StreamSocket::NoHandle && port != 0);
    if (listener == StreamSocket::NoHandle) return;
    // The accept must not block: with nothing queued, it returns NoHandle at once.
    expectTrue("no connection waits before one is made",
               StreamSocket::acceptConnection(listener) == StreamSocket::NoHandle);
    StreamSocket peer;
    expectTrue("a client connects to it", connectTo(peer, port) == StreamSocket::Start::Connected);
    // Waiting until the listener is readable makes sure the connection is queued before
    // acceptConnection is called.
    StreamSocket::waitFor(listener, StreamSocket::Direction::Read, 5000);
    const StreamSocket::Handle accepted = StreamSocket::acceptConnection(listener);
    const StreamSocket::Handle client = peer.release();
    expectTrue("the relay accepts it", accepted != StreamSocket::NoHandle);

    char buffer[16] = {};
    // receiveSome's results as these cases read them: 0 with error 0 means the read would block, a
    // positive count is the number of bytes read, and -1 with error 0 is the end of the stream.
    expectTrue("reading with nothing sent would block, not end",
               StreamSocket::receiveSome(accepted, buffer, sizeof buffer, error) == 0 &&
                   error == 0);
    expectTrue("bytes go out", StreamSocket::sendSome(client, "abc", 3, error) == 3);
    // The accepted socket is watched for reading only and the client for both. The client is
    // expected to be writable but not readable, since nothing was sent back to it.
    StreamSocket::Watch watches[2];
    watches[0] = {accepted, true, false};
    watches[1] = {client, true, true};
    expectTrue("the wait on both sockets sees the bytes and the free send buffer",
               StreamSocket::waitForAny(watches, 2, 5000) && watches[0].readable &&
                   !watches[1].readable && watches[1].writable);
    expectTrue("and they are read as sent",
               StreamSocket::receiveSome(accepted, buffer, sizeof buffer, error) == 3 &&
                   std::memcmp(buffer, "abc", 3) == 0);
    // After shutDown on the client, the accepted socket becomes readable with the end of the
    // stream; the wait gives that time to arrive before the receive.
    StreamSocket::shutDown(client);
    watches[0] = {accepted, true, false};
    StreamSocket::waitForAny(watches, 1, 5000);
    expectTrue("the peer's end is the end of the stream, no error",
               StreamSocket::receiveSome(accepted, buffer, sizeof buffer, error) == -1 &&
                   error == 0);
    StreamSocket::closeHandle(client);
    StreamSocket::closeHandle(accepted);
    StreamSocket::closeHandle(listener);
}

} // namespace

int main(int argc, char** argv) {
    // Child mode for windowMode: the process only reports its window mode and exits with it.
    if (argc > 1 && std::strcmp(argv[1], "--report-window") == 0) return reportWindowMode();
    // --hello only proves that the built driver starts and can print.
    if (argc > 1 && std::strcmp(argv[1], "--hello") == 0) {
        std::printf("the driver runs\n");
        return 0;
    }
    // The loopback echo runs last, so its skip cannot keep the other cases from running; a failure
    // anywhere gives exit 1 even when the loopback was skipped.
    statusTable();
    scriptedHosts();
    windowMode(false);
    windowMode(true);
    brokerSockets();
    relaySockets();
    const bool loopbackTried = loopback();
    std::printf("%d failure(s)\n", failures);
    if (failures > 0) return 1;
    return loopbackTried ? 0 : SkipExit;
}
