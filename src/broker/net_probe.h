#pragma once

#include "broker/step_wait.h"
#include "broker/stream_socket.h"

#include <QString>
#include <QStringList>

// Whether the broker name is one a resolver may be asked about: an IP address, or a host
// name of letters, digits, hyphens (and underscores, which some networks use) in labels
// of 1 to 63 characters, international names taken in their ASCII form.
bool isIpAddress(const QString& host);
bool isValidHostName(const QString& host);

struct ResolveResult {
    enum Status { Found, NotFound, TimedOut, Cancelled } status = NotFound;
    QStringList addresses; // IPv4 first, each once
    QString reason;        // the resolver's own words when not found
};

// Looks the name up with the platform's resolver. Names under the reserved top-level
// domain "invalid" never resolve, so they are not sent to any server.
ResolveResult resolveHost(const QString& host, const StepWait& wait);

struct TcpConnectResult {
    enum Status { Connected, Refused, Unreachable, TimedOut, Cancelled } status = Unreachable;
    StreamSocket::Handle socket = StreamSocket::NoHandle; // connected (the caller closes it)
    QString address; // the address connected to, or the last one tried
    QString reason;  // the system's words for Unreachable
};

// Connects to the addresses in turn until one accepts.
TcpConnectResult connectTcp(const QStringList& addresses, quint16 port, const StepWait& wait);

void closeSocket(StreamSocket::Handle socket);
