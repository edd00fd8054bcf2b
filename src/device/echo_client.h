#pragma once

#include "device/echo_outcome.h"

#include <QString>

// Sends one echo request and waits for its outcome; the seam of the reachability test.
class EchoClient {
public:
    virtual ~EchoClient() = default;
    virtual EchoOutcome echo(const QString& address, int timeoutMs) = 0;
};
