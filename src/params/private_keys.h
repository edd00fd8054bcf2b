#pragma once

#include <QByteArray>
#include <QString>

// Which files of Certificates/ hold a private key, and so stay out of an archive exported
// without secrets. A file is a private key when any of these holds:
//  - its content has a PEM block whose label ends in "PRIVATE KEY" ("PRIVATE KEY",
//    "ENCRYPTED PRIVATE KEY", "RSA PRIVATE KEY", "EC PRIVATE KEY", "OPENSSH PRIVATE KEY"...),
//    also beside certificates in one file;
//  - it is the file the client-key parameter (TLS_Client_Auth_Key) names, letter case aside,
//    whatever its form (a DER key has no label to recognise it by);
//  - its name ends in ".p12" or ".pfx": a PKCS#12 bundle carries its key.
bool holdsPemPrivateKey(const QByteArray& bytes);
bool isPrivateKeyFile(const QString& fileName, const QByteArray& bytes,
                      const QString& configuredClientKey);
