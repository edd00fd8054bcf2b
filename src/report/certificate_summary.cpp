/*
 * Lists every file of a certificate folder in name order. Each file gets the subject and expiry of
 * the first certificate read from it, or is marked unreadable when none is read.
 */
#include "report/certificate_summary.h"

#include "params/certificates.h"
#include "tls/certificate_info.h"

#include <QDir>

QList<CertificateSummary> summarizeCertificates(const QString& certificatesDir) {
    QList<CertificateSummary> summaries;
    const QDir dir(certificatesDir);
    // Hidden and system files are listed too, so no file of the folder is left out of the report.
    for (const QString& name :
         dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name)) {
        CertificateSummary summary;
        summary.file = name;
        QList<CertificateInfo> infos;
        // If a read or parse throws, the file stays marked unreadable and the listing goes on.
        try {
            // The one reader: a link (or a folder that is one) is listed, never followed.
            if (const std::optional<QByteArray> bytes = readCertificateFile(certificatesDir, name))
                infos = certificateInfos(*bytes);
        } catch (...) {
        }
        if (!infos.isEmpty()) {
            summary.readable = true;
            summary.subject = infos.first().subject;
            summary.expiry = infos.first().notAfter;
        }
        summaries.append(summary);
    }
    return summaries;
}
