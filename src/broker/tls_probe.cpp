/*
 * Builds an OpenSSL client context from the configured TLS files and uses it for one handshake
 * with the broker on a socket already connected, turning what happens into texts for the
 * installer. buildTlsSetup loads the trusted certificates into the context's store, adds the
 * client certificate, its chain and key, and sets the host to verify against; it stops at the
 * first file problem and records it as failure. probeTls then runs a non-blocking handshake with
 * verification switched off, so it always reaches the broker's certificate, and judges the verify
 * result afterwards. probeTls closes the socket on each of its paths, so the caller must not use
 * it again.
 */
#include "broker/tls_probe.h"

#include "common/app_error.h"
#include "common/text_index.h"
#include "params/certificates.h"
#include "texts/text_table.h"
#include "tls/certificate_info.h"

#include <QDateTime>
#include <QDir>

#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstring>
#include <vector>

namespace {

// Certificates that end within this many days draw a warning.
constexpr int ExpiryWarningDays = 30;
// After a TLS 1.3 handshake the broker judges the client certificate; its verdict (a
// session ticket or an alert) comes this soon.
constexpr int VerdictWaitMs = 1000;

// Deleters let unique_ptr free the OpenSSL objects on every early return.
struct X509Deleter {
    void operator()(X509* c) const { X509_free(c); }
};
using Certificate = std::unique_ptr<X509, X509Deleter>;
struct KeyDeleter {
    void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
using PrivateKey = std::unique_ptr<EVP_PKEY, KeyDeleter>;
struct BioDeleter {
    void operator()(BIO* b) const { BIO_free(b); }
};
using Bio = std::unique_ptr<BIO, BioDeleter>;
struct SslDeleter {
    void operator()(SSL* s) const { SSL_free(s); }
};
using Ssl = std::unique_ptr<SSL, SslDeleter>;

QString lastSslError() {
    // The last entry of OpenSSL's error queue is taken and the whole queue cleared, so an old
    // entry cannot reach the next check; an empty queue gives an empty string, which callers read
    // as no reason.
    const unsigned long code = ERR_peek_last_error();
    ERR_clear_error();
    if (code == 0) return QString();
    const char* reason = ERR_reason_error_string(code);
    return reason ? QString::fromLatin1(reason) : QStringLiteral("error %1").arg(code);
}

QDateTime asnTime(const ASN1_TIME* time) {
    tm parts{};
    if (!time || ASN1_TIME_to_tm(time, &parts) != 1) return {};
    // tm_year counts from 1900 and tm_mon from 0; a time that cannot be converted gives an invalid
    // QDateTime, which dateText shows as "?".
    return QDateTime(QDate(parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday),
                     QTime(parts.tm_hour, parts.tm_min, parts.tm_sec), Qt::UTC);
}

QString dateText(const QDateTime& time) {
    return time.isValid() ? time.toString(QStringLiteral("yyyy-MM-dd HH:mm 'UTC'"))
                          : QStringLiteral("?");
}

QString nameText(const X509_NAME* name) {
    Bio bio(BIO_new(BIO_s_mem()));
    // RFC 2253 order, with ESC_MSB cleared so UTF-8 bytes are written as they are and fromUtf8 can
    // read them.
    X509_NAME_print_ex(bio.get(), name, 0, XN_FLAG_RFC2253 & ~ASN1_STRFLGS_ESC_MSB);
    char* data = nullptr;
    const long length = BIO_get_mem_data(bio.get(), &data);
    return QString::fromUtf8(data, static_cast<int>(length));
}

// Whether a certificate carries a subject alternative name extension at all.
bool hasAlternativeNames(X509* certificate) {
    return X509_get_ext_by_NID(certificate, NID_subject_alt_name, -1) >= 0;
}

// The host names and addresses a certificate is for: its alternative names, else its CN.
QString certificateNames(X509* certificate) {
    QStringList names;
    // A decoded copy of the extension, or null when the certificate has none; the loop condition
    // covers null.
    auto* alternatives = static_cast<GENERAL_NAMES*>(
        X509_get_ext_d2i(certificate, NID_subject_alt_name, nullptr, nullptr));
    for (int i = 0; alternatives && i < sk_GENERAL_NAME_num(alternatives); ++i) {
        const GENERAL_NAME* name = sk_GENERAL_NAME_value(alternatives, i);
        if (name->type == GEN_DNS) {
            names.append(QString::fromLatin1(
                reinterpret_cast<const char*>(ASN1_STRING_get0_data(name->d.dNSName)),
                ASN1_STRING_length(name->d.dNSName)));
        } else if (name->type == GEN_IPADD) {
            const ASN1_OCTET_STRING* ip = name->d.iPAddress;
            // Only 4-byte IPv4 entries are written out; 16-byte IPv6 entries are not listed.
            if (ASN1_STRING_length(ip) == 4) {
                const unsigned char* b = ASN1_STRING_get0_data(ip);
                names.append(QStringLiteral("%1.%2.%3.%4").arg(b[0]).arg(b[1]).arg(b[2]).arg(b[3]));
            }
        }
    }
    GENERAL_NAMES_free(alternatives);
    // No DNS or IPv4 name was found, so the subject, which carries the CN, is shown.
    if (names.isEmpty()) names.append(nameText(X509_get_subject_name(certificate)));
    return names.join(QStringLiteral(", "));
}

// A certificate or key file of the configuration, through the one certificate reader (a bare
// name, no link, bounded). refusal says why a file that is there was not read.
struct CertificateFile {
    QByteArray bytes;
    bool ok = false;
    QString refusal;
};
CertificateFile certificateFile(const TlsFiles& files, const QString& name) {
    CertificateFile file;
    try {
        // The reader either returns nothing, leaving ok false and refusal empty, or throws an
        // AppError whose message becomes refusal; in both cases bytes stay empty.
        const std::optional<QByteArray> bytes = readCertificateFile(files.folder, name);
        file.ok = bytes.has_value();
        if (bytes) file.bytes = *bytes;
    } catch (const AppError& e) {
        file.refusal = e.message();
    }
    return file;
}

// Every certificate of a PEM file (a chain may follow the first), or the one of a DER file.
std::vector<Certificate> parseCertificates(const QByteArray& data) {
    std::vector<Certificate> certificates;
    Bio bio(BIO_new_mem_buf(data.constData(), static_cast<int>(data.size())));
    // PEM_read_bio_X509 returns null at the end of the input or on data that is not PEM; only when
    // no PEM certificate was found is the whole buffer read as one DER certificate.
    while (X509* c = PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr))
        certificates.emplace_back(c);
    if (certificates.empty()) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(data.constData());
        if (X509* c = d2i_X509(nullptr, &bytes, static_cast<long>(data.size())))
            certificates.emplace_back(c);
    }
    // Failed parses leave entries on OpenSSL's error queue; clearing them keeps them out of a
    // later lastSslError.
    ERR_clear_error();
    return certificates;
}

// OpenSSL asks for the key password through this callback; the text is cut to the buffer size and
// not terminated, since the returned length tells OpenSSL how many bytes to use.
int passwordCallback(char* buffer, int size, int, void* password) {
    const QByteArray& text = *static_cast<const QByteArray*>(password);
    const int length = std::min(size, static_cast<int>(text.size()));
    std::memcpy(buffer, text.constData(), static_cast<size_t>(length));
    return length;
}

void warnIfExpiringSoon(const QDateTime& notAfter, const QString& name, const TextTable& texts,
                        QStringList& warnings) {
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // Example: with ExpiryWarningDays at 30, a certificate ending in 10 days warns, one already
    // expired warns too, one ending in 40 days does not.
    if (notAfter.isValid() && notAfter < now.addDays(ExpiryWarningDays))
        warnings.append(texts.text(BrokerText::CertExpiresSoon).arg(name, dateText(notAfter)));
}

QString unreadable(const QString& name, const CertificateFile& file, const TextTable& texts) {
    const QString text = texts.text(BrokerText::CertFileUnreadable).arg(name);
    // The reader's refusal, when there is one, is added in parentheses after the text.
    return file.refusal.isEmpty() ? text : text + QStringLiteral(" (%1)").arg(file.refusal);
}

bool waitFor(StreamSocket::Handle socket, StreamSocket::Direction direction, const StepWait& wait) {
    // Waits one slice at most, so the caller's loop rechecks cancel and the deadline after each.
    return StreamSocket::waitFor(socket, direction, wait.sliceMs());
}

// What a verification result means to the installer.
QString verificationFailure(long result, X509* broker, const QString& host,
                            const TextTable& texts) {
    using namespace BrokerText;
    // Each case gives the detail the installer needs: the end or start date, the names the
    // certificate covers, or the issuer whose authority is missing; any other code falls back to
    // OpenSSL's own description.
    switch (result) {
    case X509_V_ERR_CERT_HAS_EXPIRED:
        return texts.text(CertExpired).arg(dateText(asnTime(X509_get0_notAfter(broker))));
    case X509_V_ERR_CERT_NOT_YET_VALID:
        return texts.text(CertNotYetValid).arg(dateText(asnTime(X509_get0_notBefore(broker))));
    case X509_V_ERR_HOSTNAME_MISMATCH:
    case X509_V_ERR_IP_ADDRESS_MISMATCH:
        // Without alternative names an address is never checked against the subject, so its
        // CN may well be the very host: the missing names are the fault to mend.
        if (!hasAlternativeNames(broker))
            return texts.text(CertNoAlternativeName)
                .arg(host, nameText(X509_get_subject_name(broker)));
        return texts.text(CertOtherHost).arg(certificateNames(broker));
    case X509_V_ERR_DEPTH_ZERO_SELF_SIGNED_CERT:
        return texts.text(CertSelfSigned);
    case X509_V_ERR_SELF_SIGNED_CERT_IN_CHAIN: // the broker sent a root the configuration lacks
    case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT:
    case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT_LOCALLY:
    case X509_V_ERR_UNABLE_TO_VERIFY_LEAF_SIGNATURE:
        return texts.text(CertUnknownAuthority).arg(nameText(X509_get_issuer_name(broker)));
    default:
        return texts.text(CertNotVerified)
            .arg(QString::fromLatin1(X509_verify_cert_error_string(result)));
    }
}

// Validity dates and host name of a certificate, checked without any authority.
QStringList ownCertificateProblems(X509* broker, const QString& host, const TextTable& texts) {
    QStringList problems;
    // X509_cmp_current_time is negative for a time in the past and positive for one in the future,
    // so an expired and a not-yet-valid certificate are each reported.
    if (X509_cmp_current_time(X509_get0_notAfter(broker)) < 0)
        problems.append(verificationFailure(X509_V_ERR_CERT_HAS_EXPIRED, broker, host, texts));
    if (X509_cmp_current_time(X509_get0_notBefore(broker)) > 0)
        problems.append(verificationFailure(X509_V_ERR_CERT_NOT_YET_VALID, broker, host, texts));
    const QByteArray name = host.toLatin1();
    // Both checks are tried since the host may be an address or a name; a name that is not an IP
    // literal simply fails X509_check_ip_asc.
    const bool matches = X509_check_ip_asc(broker, name.constData(), 0) == 1 ||
                         X509_check_host(broker, name.constData(), name.size(), 0, nullptr) == 1;
    if (!matches)
        problems.append(verificationFailure(X509_V_ERR_HOSTNAME_MISMATCH, broker, host, texts));
    return problems;
}

// The TLS 1.3 broker sends its verdict on the client certificate after the handshake:
// a session ticket when it accepts, an alert when it refuses. Empty when accepted (or
// nothing came in time), else the failure.

QString brokerVerdict(SSL* ssl, StreamSocket::Handle socket, const StepWait& stepWait,
                      const TextTable& texts) {
    // Before TLS 1.3 the client certificate is judged inside the handshake, so there is no verdict
    // to wait for.
    if (SSL_version(ssl) < TLS1_3_VERSION) return {};
    // Its own wait of VerdictWaitMs with no cancel, as the test end an hour away never comes
    // first; the loop also stops when the step itself is over.
    const StepWait wait(VerdictWaitMs, StepWait::Clock::now() + std::chrono::hours(1), nullptr);
    while (!wait.over() && !stepWait.over()) {
        char byte;
        // Reading one byte makes OpenSSL process what the broker sent after the handshake:
        // application data means it accepted, an alert comes back as an error.
        const int n = SSL_read(ssl, &byte, 1);
        if (n > 0) return {};
        const int error = SSL_get_error(ssl, n);
        if (error == SSL_ERROR_WANT_READ) {
            // A ticket already stored with the session means the broker accepted, so there is no
            // need to wait on.
            if (SSL_SESSION_has_ticket(SSL_get0_session(ssl))) return {};
            waitFor(socket, StreamSocket::Direction::Read, wait);
            continue;
        }
        const QString reason = lastSslError();
        return reason.isEmpty() ? texts.text(TextConnectionClosed) : reason;
    }
    return {};
}

} // namespace

void SslContextDeleter::operator()(SSL_CTX* context) const {
    SSL_CTX_free(context);
}

TlsSetup buildTlsSetup(const TlsFiles& files, const TextTable& texts) {
    TlsSetup setup;
    // setup.context is only moved in at the end, so any early return leaves it empty and frees
    // this context.
    SslContext context(SSL_CTX_new(TLS_client_method()));
    X509_STORE* store = SSL_CTX_get_cert_store(context.get());

    // Any trusted file that yields no certificate ends the setup with failure; at least one
    // trusted file turns broker verification on.
    for (const QString& name : files.trustedNames) {
        const CertificateFile file = certificateFile(files, name);
        const std::vector<Certificate> certificates = parseCertificates(file.bytes);
        if (certificates.empty()) {
            setup.failure = unreadable(name, file, texts);
            return setup;
        }
        // X509_STORE_add_cert keeps its own reference, so the certificates can be freed with the
        // vector.
        for (const Certificate& c : certificates)
            X509_STORE_add_cert(store, c.get());
        // The configuration's files through the one certificate-information routine, as the
        // hand-over report reads them.
        for (const CertificateInfo& info : certificateInfos(file.bytes))
            warnIfExpiringSoon(info.notAfter, name, texts, setup.warnings);
        setup.verifiesBroker = true;
    }
    ERR_clear_error();

    // Either name being set starts this branch, which then needs both files.
    if (!files.clientCertificate.isEmpty() || !files.clientKey.isEmpty()) {
        const CertificateFile certificate = certificateFile(files, files.clientCertificate);
        std::vector<Certificate> chain = parseCertificates(certificate.bytes);
        if (chain.empty()) {
            setup.failure = unreadable(files.clientCertificate, certificate, texts);
            return setup;
        }
        const CertificateFile keyFile = certificateFile(files, files.clientKey);
        const QByteArray& keyData = keyFile.bytes;
        // Checked by whether the file was read, not by its content; parsing follows.
        if (!keyFile.ok) {
            setup.failure = unreadable(files.clientKey, keyFile, texts);
            return setup;
        }
        QByteArray password = files.keyPassword.toUtf8();
        Bio bio(BIO_new_mem_buf(keyData.constData(), static_cast<int>(keyData.size())));
        // PEM first, with the password callback, then DER of any key type when PEM gives nothing.
        PrivateKey key(PEM_read_bio_PrivateKey(bio.get(), nullptr, passwordCallback, &password));
        if (!key) {
            const auto* bytes = reinterpret_cast<const unsigned char*>(keyData.constData());
            key.reset(d2i_AutoPrivateKey(nullptr, &bytes, static_cast<long>(keyData.size())));
        }
        ERR_clear_error();
        if (!key) {
            // A key that fails to load and whose bytes contain ENCRYPTED is taken as a wrong
            // password; any other failure is an unreadable file.
            setup.failure = keyData.contains("ENCRYPTED")
                                ? texts.text(BrokerText::WrongKeyPassword)
                                : unreadable(files.clientKey, keyFile, texts);
            return setup;
        }
        // The first certificate is the client's own; the rest go into the chain sent with it.
        SSL_CTX_use_certificate(context.get(), chain.front().get());
        const QList<CertificateInfo> infos = certificateInfos(certificate.bytes);
        if (!infos.isEmpty())
            warnIfExpiringSoon(infos.first().notAfter, files.clientCertificate, texts,
                               setup.warnings);
        for (size_t i = 1; i < chain.size(); ++i)
            SSL_CTX_add1_chain_cert(context.get(), chain[i].get());
        // SSL_CTX_check_private_key compares the key with the certificate set above, so these
        // calls must follow SSL_CTX_use_certificate.
        if (SSL_CTX_use_PrivateKey(context.get(), key.get()) != 1 ||
            SSL_CTX_check_private_key(context.get()) != 1) {
            ERR_clear_error();
            setup.failure = texts.text(BrokerText::KeyMismatch);
            return setup;
        }
    }

    X509_VERIFY_PARAM* param = SSL_CTX_get0_param(context.get());
    // A configured broker certificate is trusted as it stands, without its authority.
    X509_VERIFY_PARAM_set_flags(param, X509_V_FLAG_PARTIAL_CHAIN);
    const QByteArray host = files.host.toLatin1();
    // Set as an address when the host parses as one, else as a DNS name; the failed address
    // attempt leaves an error entry, cleared below.
    if (X509_VERIFY_PARAM_set1_ip_asc(param, host.constData()) != 1)
        X509_VERIFY_PARAM_set1_host(param, host.constData(), 0);
    ERR_clear_error();
    // Without trusted files peer verification is off for the context; probeTls switches it off per
    // connection anyway and reads the result afterwards.
    SSL_CTX_set_verify(context.get(), setup.verifiesBroker ? SSL_VERIFY_PEER : SSL_VERIFY_NONE,
                       nullptr);
    setup.context = std::move(context);
    return setup;
}

TlsProbeResult probeTls(StreamSocket::Handle socket, const TlsFiles& files, const TlsSetup& setup,
                        const StepWait& wait, const TextTable& texts) {
    using namespace BrokerText;
    TlsProbeResult result;
    Ssl ssl(SSL_new(setup.context.get()));
    // Here the handshake runs to its end whatever the certificate, to say what is wrong.
    SSL_set_verify(ssl.get(), SSL_VERIFY_NONE, nullptr);
    // OpenSSL takes a Windows SOCKET as an int too; handles fit in one.
    SSL_set_fd(ssl.get(), static_cast<int>(socket));
    const QByteArray host = files.host.toLatin1();
    // A host name is also sent as server name indication; an IP literal is only set as the address
    // to verify, with no SNI sent.
    if (X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(ssl.get()), host.constData()) != 1)
        SSL_set_tlsext_host_name(ssl.get(), host.constData());
    ERR_clear_error();
    const bool presentsCertificate = !files.clientCertificate.isEmpty();

    QString failure;
    for (;;) {
        // Non-blocking handshake: WANT_READ or WANT_WRITE says which way to wait before
        // SSL_connect is called again; any other error ends the loop with its reason.
        const int r = SSL_connect(ssl.get());
        if (r == 1) break;
        const int error = SSL_get_error(ssl.get(), r);
        if (error == SSL_ERROR_WANT_READ || error == SSL_ERROR_WANT_WRITE) {
            // The socket is closed on this early return as it is after the loop.
            if (wait.over()) {
                result.status =
                    wait.cancelled() ? TlsProbeResult::Cancelled : TlsProbeResult::TimedOut;
                StreamSocket::closeHandle(socket);
                return result;
            }
            waitFor(socket,
                    error == SSL_ERROR_WANT_READ ? StreamSocket::Direction::Read
                                                 : StreamSocket::Direction::Write,
                    wait);
            continue;
        }
        failure = lastSslError();
        if (failure.isEmpty()) failure = texts.text(TextConnectionClosed);
        break;
    }
    // The verdict is awaited only after a completed handshake; a handshake error already is the
    // failure.
    if (failure.isEmpty()) failure = brokerVerdict(ssl.get(), socket, wait, texts);
    StreamSocket::closeHandle(socket);

    // Owned by ssl, which lives to the end of this function; the broker's certificate can be there
    // even when the handshake failed afterwards.
    X509* broker = SSL_get0_peer_certificate(ssl.get());
    if (broker) {
        result.details.append(texts.text(TlsDetails)
                                  .arg(QString::fromLatin1(SSL_get_version(ssl.get())),
                                       nameText(X509_get_subject_name(broker)),
                                       nameText(X509_get_issuer_name(broker)),
                                       dateText(asnTime(X509_get0_notBefore(broker))),
                                       dateText(asnTime(X509_get0_notAfter(broker)))));
    }
    if (!failure.isEmpty()) {
        // With no client certificate offered, a "certificate required" reason, or a handshake
        // failure after the broker sent its certificate, is read as the broker demanding one, and
        // shown as ClientCertRequired instead of the raw reason.
        const bool certificateRequired =
            !presentsCertificate &&
            (failure.contains(QLatin1String("certificate required")) ||
             (broker && failure.contains(QLatin1String("handshake failure"))));
        result.details.append(certificateRequired ? texts.text(ClientCertRequired)
                                                  : texts.text(HandshakeFailed).arg(failure));
        return result;
    }

    // OpenSSL still verifies the chain under SSL_VERIFY_NONE and records the result, read here
    // with the context's host and trust settings.
    const long verification = SSL_get_verify_result(ssl.get());
    if (setup.verifiesBroker && verification != X509_V_OK && broker) {
        result.details.append(verificationFailure(verification, broker, files.host, texts));
        return result;
    }
    if (!setup.verifiesBroker) {
        // Nothing to check the authority with; what the broker's certificate itself shows
        // is still worth knowing.
        result.details.append(texts.text(CertNotChecked));
        if (broker) result.details += ownCertificateProblems(broker, files.host, texts);
    } else if (broker) {
        QStringList soon;
        warnIfExpiringSoon(asnTime(X509_get0_notAfter(broker)),
                           nameText(X509_get_subject_name(broker)), texts, soon);
        result.details += soon;
    }
    result.details += setup.warnings;
    // With a broker certificate the first entry is the TlsDetails line, so any further entry makes
    // the passed result a warning.
    if (result.details.size() > 1) result.warning = true;
    result.status = TlsProbeResult::Passed;
    return result;
}
