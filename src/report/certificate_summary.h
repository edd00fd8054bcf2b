#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

// What a hand-over report says of each file in a configuration's certificate folder.
struct CertificateSummary {
    QString file;
    bool readable = false; // a PEM or DER certificate
    QString subject;
    QDateTime expiry;
};

// The files of certificatesDir by name; a file that is no certificate (a private key, for
// instance) is listed as not readable. A missing folder gives an empty list.
QList<CertificateSummary> summarizeCertificates(const QString& certificatesDir);
