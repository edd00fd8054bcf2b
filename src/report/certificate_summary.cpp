#include "report/certificate_summary.h"

#include "common/atomic_file.h"

#include <QDir>
#include <QSslCertificate>

QList<CertificateSummary> summarizeCertificates(const QString& certificatesDir) {
    QList<CertificateSummary> summaries;
    const QDir dir(certificatesDir);
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden, QDir::Name)) {
        CertificateSummary summary;
        summary.file = name;
        QByteArray bytes;
        try {
            bytes = readWholeFile(dir.filePath(name));
        } catch (...) {
            summaries.append(summary);
            continue;
        }
        QList<QSslCertificate> found = QSslCertificate::fromData(bytes, QSsl::Pem);
        if (found.isEmpty()) found = QSslCertificate::fromData(bytes, QSsl::Der);
        if (!found.isEmpty() && !found.first().isNull()) {
            summary.readable = true;
            summary.subject = found.first().subjectDisplayName();
            summary.expiry = found.first().expiryDate();
        }
        summaries.append(summary);
    }
    return summaries;
}
