/*
 * Checks a broker name, resolves it and opens a TCP connection to it, each bounded by a StepWait.
 * resolveHost passes IP literals straight through, answers names under the reserved top-level
 * domain at once, and otherwise runs StreamSocket::lookUp on a detached thread that shares a
 * Lookup record with the waiting caller through a shared_ptr. connectTcp takes the addresses in
 * the order resolveHost gives them, IPv4 before IPv6, and tries each with a non-blocking connect
 * polled in short slices, so a cancel or time-out is seen between slices. A connected handle goes
 * to the caller, who frees it through closeSocket.
 */
#include "broker/net_probe.h"

#include "broker/stream_socket.h"

#include <QUrl>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace {

// Applied to the ACE form of each label, so any non-ASCII character still left there is refused.
bool isLabelCharacter(QChar c) {
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
           (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
           (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('-') ||
           c == QLatin1Char('_');
}

QStringList toStringList(const std::vector<std::string>& addresses) {
    QStringList list;
    for (const std::string& address : addresses)
        list.append(QString::fromStdString(address));
    return list;
}

// The lookup runs on a thread of its own: the resolver cannot be interrupted, so a test
// that is cancelled or runs out of time leaves it to finish alone.
struct Lookup {
    // Guards finished and answer, which the lookup thread writes once and the waiting caller
    // reads.
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    StreamSocket::Lookup answer;
};

// The shared_ptr keeps the record alive after resolveHost has given up and returned; the resolver
// runs outside the lock so the waiter can keep checking cancel and time-out meanwhile.
void runLookup(const std::shared_ptr<Lookup>& lookup, const std::string& name) {
    StreamSocket::Lookup answer = StreamSocket::lookUp(name);
    std::lock_guard lock(lookup->mutex);
    lookup->answer = std::move(answer);
    lookup->finished = true;
    lookup->done.notify_all();
}

QString lookupError(int error) {
    return QString::fromLocal8Bit(StreamSocket::lookupErrorText(error));
}

// A host name in its ASCII form without the trailing dot of a fully qualified name.
QString asciiHostName(const QString& host) {
    // Example: "broker.example." becomes "broker.example"; a name QUrl cannot convert gives an
    // empty string.
    QString name = QString::fromLatin1(QUrl::toAce(host));
    if (name.endsWith(QLatin1Char('.'))) name.chop(1);
    return name;
}

} // namespace

// Numeric IPv4 or IPv6 text as inet_pton reads it; host names and empty text give false.
bool isIpAddress(const QString& host) {
    return StreamSocket::isNumericAddress(host.toStdString());
}

bool isValidHostName(const QString& host) {
    if (isIpAddress(host)) return true;
    const QByteArray ace = QUrl::toAce(host);
    // 253 is the longest name DNS carries in text form; an empty ACE result means QUrl could not
    // convert the name.
    if (ace.isEmpty() || ace.size() > 253) return false;
    const QString name = asciiHostName(host);
    // Splitting "a..b" or a name with a leading dot yields an empty label, which fails the length
    // check.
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
    const QString name = asciiHostName(host);
    // Case-insensitive, so "Broker.INVALID" is caught too; the reason is worded as the resolver
    // words a missing name.
    if (name.compare(QLatin1String("invalid"), Qt::CaseInsensitive) == 0 ||
        name.endsWith(QLatin1String(".invalid"), Qt::CaseInsensitive)) {
        result.reason = lookupError(StreamSocket::nameNotFound());
        return result;
    }

    auto lookup = std::make_shared<Lookup>();
    // Detached: when the wait ends first the thread finishes alone, and the record is freed with
    // the last reference.
    std::thread(runLookup, lookup, name.toStdString()).detach();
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
        // sliceMs is 0 once the end is reached; waiting at least 1 ms keeps the loop from spinning
        // until expired() turns true. A spurious wake only goes round the loop again.
        lookup->done.wait_for(lock, std::chrono::milliseconds(std::max(wait.sliceMs(), 1)));
    }
    const StreamSocket::Lookup& answer = lookup->answer;
    // A resolver that reports success but gives no address is treated as a missing name.
    if (answer.error != 0 || (answer.v4.empty() && answer.v6.empty())) {
        result.reason = lookupError(answer.error ? answer.error : StreamSocket::nameNotFound());
        return result;
    }
    result.status = ResolveResult::Found;
    result.addresses = toStringList(answer.v4) + toStringList(answer.v6);
    return result;
}

TcpConnectResult connectTcp(const QStringList& addresses, quint16 port, const StepWait& wait) {
    TcpConnectResult result;
    bool refused = false;
    for (const QString& address : addresses) {
        // Set before each try so a failure reports the last address tried.
        result.address = address;
        StreamSocket socket;
        StreamSocket::Start start = socket.startConnect(address.toStdString(), port);
        while (start == StreamSocket::Start::InProgress) {
            // One deadline covers all the addresses together, not each one.
            if (wait.over()) {
                result.status =
                    wait.cancelled() ? TcpConnectResult::Cancelled : TcpConnectResult::TimedOut;
                return result;
            }
            // settled waits at most one slice for writability; finishConnect then reads the
            // outcome from the socket.
            if (socket.settled(wait.sliceMs()))
                start = socket.finishConnect() ? StreamSocket::Start::Connected
                                               : StreamSocket::Start::Failed;
        }
        if (start == StreamSocket::Start::Connected) {
            result.status = TcpConnectResult::Connected;
            result.socket = socket.release();
            return result;
        }
        // reason is never cleared, so one address that failed other than by refusal makes the
        // whole result Unreachable.
        if (socket.refused())
            refused = true;
        else
            result.reason = QString::fromLocal8Bit(StreamSocket::errorText(socket.error()));
    }
    // Example: two addresses both refused give Refused; one refused and one unreachable give
    // Unreachable with that address's reason; an empty list gives Unreachable with no reason.
    result.status = refused && result.reason.isEmpty() ? TcpConnectResult::Refused
                                                       : TcpConnectResult::Unreachable;
    return result;
}

void closeSocket(StreamSocket::Handle socket) {
    StreamSocket::closeHandle(socket);
}
