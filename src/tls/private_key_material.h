#pragma once

#include <QByteArray>

// Whether a file's bytes hold private-key material, told by what they are, whatever the file
// is called: a PEM block OpenSSL reads whose label ends in "PRIVATE KEY" (plain, encrypted,
// RSA, EC, OpenSSH...) or whose content is a key, anywhere in the file; a DER private key
// (PKCS#8, encrypted PKCS#8, or the RSA, EC and DSA forms of their own); a PKCS#12 bundle,
// which carries its key behind a password that is not ours to try; a PuTTY key file. The
// label of a block OpenSSL cannot read is holdsPemPrivateKey's (params/private_keys.h), which
// the export asks too.
bool holdsPrivateKeyMaterial(const QByteArray& bytes);
