#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

// What the broker test and the hand-over report say of a certificate file.
struct CertificateInfo {
    QString subject; // its common name, else the whole subject
    QDateTime notBefore;
    QDateTime notAfter;
};

// Every certificate of a PEM file (a chain may follow the first), or the one of a DER file;
// empty when the bytes hold none (a private key, for instance).
QList<CertificateInfo> certificateInfos(const QByteArray& bytes);
