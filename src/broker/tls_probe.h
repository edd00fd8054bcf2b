#pragma once

#include "broker/step_wait.h"
#include "broker/stream_socket.h"

#include <QString>
#include <QStringList>
#include <memory>

class TextTable;
typedef struct ssl_ctx_st SSL_CTX;

// The TLS files of a configuration, by their bare names in the Certificates folder.
struct TlsFiles {
    QString folder;
    QString host;              // the broker name the certificate must be for
    QStringList trustedNames;  // server certificate and CA certificate, as configured
    QString clientCertificate; // empty without client authentication
    QString clientKey;
    QString keyPassword;
};

struct SslContextDeleter {
    void operator()(SSL_CTX* context) const;
};
using SslContext = std::unique_ptr<SSL_CTX, SslContextDeleter>;

// The TLS context the converter's connection would use: the configuration's certificates
// as the only trusted ones (so a pinned broker certificate is accepted too), the broker
// name checked, the client certificate and key presented.
struct TlsSetup {
    SslContext context;
    bool verifiesBroker = false; // false when no certificate is configured to check it with
    QString failure;             // a file that cannot be used; context is null then
    QStringList warnings;        // configuration certificates that expire soon
};

TlsSetup buildTlsSetup(const TlsFiles& files, const TextTable& texts);

struct TlsProbeResult {
    enum Status { Passed, Failed, TimedOut, Cancelled } status = Failed;
    QStringList details; // protocol and broker certificate, then warnings or the failure
    bool warning = false;
};

// A TLS handshake over the connected socket (taken over and closed), then the broker's
// certificate checked against the setup. Verification failures are failures when the
// setup verifies the broker and warnings otherwise.
TlsProbeResult probeTls(StreamSocket::Handle socket, const TlsFiles& files, const TlsSetup& setup,
                        const StepWait& wait, const TextTable& texts);
