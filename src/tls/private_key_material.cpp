#include "tls/private_key_material.h"

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/pkcs12.h>
#include <openssl/x509.h>

#include <climits>
#include <memory>

namespace {

struct BioDeleter {
    void operator()(BIO* b) const { BIO_free(b); }
};
using Bio = std::unique_ptr<BIO, BioDeleter>;

// Each parser is given the bytes from their start; one that reads them as its form has found
// a key. OpenSSL's error queue keeps nothing of the tries.
bool isDerKeyMaterial(const unsigned char* data, long length) {
    const auto parses = [&](auto parse, auto release) {
        const unsigned char* next = data;
        auto* parsed = parse(nullptr, &next, length);
        if (!parsed) return false;
        release(parsed);
        return true;
    };
    const bool key = parses(d2i_AutoPrivateKey, EVP_PKEY_free) ||
                     parses(d2i_PKCS8_PRIV_KEY_INFO, PKCS8_PRIV_KEY_INFO_free) ||
                     parses(d2i_X509_SIG, X509_SIG_free) || parses(d2i_PKCS12, PKCS12_free);
    ERR_clear_error();
    return key;
}

bool labelsAKey(const char* label) {
    static const QByteArray keyLabel = "PRIVATE KEY";
    return QByteArray(label).trimmed().endsWith(keyLabel);
}

// Every PEM block OpenSSL finds in the bytes: its label, or what its content decodes to.
bool holdsPemKey(const QByteArray& bytes) {
    Bio bio(BIO_new_mem_buf(bytes.constData(), int(bytes.size())));
    if (!bio) return false;
    bool key = false;
    char* label = nullptr;
    char* header = nullptr;
    unsigned char* data = nullptr;
    long length = 0;
    while (!key && PEM_read_bio(bio.get(), &label, &header, &data, &length) == 1) {
        key = labelsAKey(label) || isDerKeyMaterial(data, length);
        OPENSSL_free(label);
        OPENSSL_free(header);
        OPENSSL_free(data);
    }
    ERR_clear_error();
    return key;
}

} // namespace

bool holdsPrivateKeyMaterial(const QByteArray& bytes) {
    if (bytes.isEmpty() || bytes.size() > INT_MAX) return false;
    if (bytes.startsWith("PuTTY-User-Key-File-")) return true;
    if (holdsPemKey(bytes)) return true;
    return isDerKeyMaterial(reinterpret_cast<const unsigned char*>(bytes.constData()),
                            long(bytes.size()));
}
