/*
 * Reads certificates from bytes with OpenSSL, first as PEM blocks in file order and then, only if
 * none was found, as a single DER certificate. Each certificate yields its subject and validity
 * times. unique_ptr deleters free the OpenSSL objects.
 */
#include "tls/certificate_info.h"

#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <memory>

namespace {

struct X509Deleter {
    void operator()(X509* c) const { X509_free(c); }
};
using Certificate = std::unique_ptr<X509, X509Deleter>;
struct BioDeleter {
    void operator()(BIO* b) const { BIO_free(b); }
};
using Bio = std::unique_ptr<BIO, BioDeleter>;

// A missing or unreadable time gives a null QDateTime. tm counts years from 1900 and months from
// 0, hence the offsets.
QDateTime asnTime(const ASN1_TIME* time) {
    tm parts{};
    if (!time || ASN1_TIME_to_tm(time, &parts) != 1) return {};
    return QDateTime(QDate(parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday),
                     QTime(parts.tm_hour, parts.tm_min, parts.tm_sec), Qt::UTC);
}

// The common name is used when present and convertible to UTF-8; otherwise the whole subject is
// printed in RFC 2253 form.
QString subjectOf(X509* certificate) {
    const X509_NAME* name = X509_get_subject_name(certificate);
    const int common = X509_NAME_get_index_by_NID(name, NID_commonName, -1);
    if (common >= 0) {
        const ASN1_STRING* data = X509_NAME_ENTRY_get_data(X509_NAME_get_entry(name, common));
        unsigned char* utf8 = nullptr;
        const int length = ASN1_STRING_to_UTF8(&utf8, data);
        if (length >= 0) {
            const QString text = QString::fromUtf8(reinterpret_cast<const char*>(utf8), length);
            OPENSSL_free(utf8);
            return text;
        }
    }
    Bio bio(BIO_new(BIO_s_mem()));
    // Clearing ASN1_STRFLGS_ESC_MSB leaves bytes above 0x7F unescaped, so UTF-8 text reaches
    // fromUtf8 intact.
    X509_NAME_print_ex(bio.get(), name, 0, XN_FLAG_RFC2253 & ~ASN1_STRFLGS_ESC_MSB);
    char* data = nullptr;
    const long length = BIO_get_mem_data(bio.get(), &data);
    return QString::fromUtf8(data, static_cast<int>(length));
}

CertificateInfo infoOf(X509* certificate) {
    return {subjectOf(certificate), asnTime(X509_get0_notBefore(certificate)),
            asnTime(X509_get0_notAfter(certificate))};
}

} // namespace

QList<CertificateInfo> certificateInfos(const QByteArray& bytes) {
    QList<CertificateInfo> infos;
    Bio bio(BIO_new_mem_buf(bytes.constData(), static_cast<int>(bytes.size())));
    // The loop stops at the first block that does not read as a certificate.
    while (X509* c = PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr)) {
        const Certificate owned(c);
        infos.append(infoOf(c));
    }
    if (infos.isEmpty()) {
        const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
        if (X509* c = d2i_X509(nullptr, &data, static_cast<long>(bytes.size()))) {
            const Certificate owned(c);
            infos.append(infoOf(c));
        }
    }
    // The failed read that ends the loop, and a failed DER read, leave entries in OpenSSL's error
    // queue; they are dropped here.
    ERR_clear_error();
    return infos;
}
