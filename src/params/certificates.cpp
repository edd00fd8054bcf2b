#include "params/certificates.h"
#include "common/text_index.h"

#include "common/app_error.h"
#include "common/atomic_file.h"
#include "common/file_names.h"
#include "common/file_read.h"
#include "params/param_names.h"

#include <QDir>
#include <QFileInfo>

namespace {

// True when the picked file already is the copy in the certificate folder. The paths are
// compared letter case aside; on a file system that tells case apart, a target that does
// not exist is another folder, so the file is copied then.
bool isAlreadyInFolder(const QString& picked, const QString& target) {
    const QString a = QDir::cleanPath(QFileInfo(picked).absoluteFilePath());
    const QString b = QDir::cleanPath(QFileInfo(target).absoluteFilePath());
    return a.compare(b, Qt::CaseInsensitive) == 0 && QFileInfo::exists(target);
}

} // namespace

QString certificateElement(CertificateField field) {
    switch (field) {
    case CertificateField::ServerCertificate:
        return ParamName::TlsServerAuthCertificate;
    case CertificateField::CaCertificate:
        return ParamName::TlsClientCaCertificate;
    case CertificateField::ClientCertificate:
        return ParamName::TlsClientAuthCertificate;
    case CertificateField::ClientKey:
        return ParamName::TlsClientAuthKey;
    }
    return {};
}

QString certificatesFolder(const QString& configurationDir) {
    return QDir(configurationDir).filePath(QStringLiteral("Certificates"));
}

std::optional<QByteArray> readCertificateFile(const QString& certificatesDir, const QString& name) {
    if (name.isEmpty()) return std::nullopt;
    // The one rule for certificate names, whether they come from ParGen.xml, a picked file or
    // an archive.
    if (!isAcceptedCertificateFileName(name))
        throw AppError::inFile(QDir(certificatesDir).filePath(name), TextNotCertificateFile);
    return readFileInFolder(certificatesDir, name, MaxCertificateBytes);
}

std::optional<CertificateImport> planCertificateImport(const QString& picked,
                                                       const QString& configurationDir) {
    const QString folder = certificatesFolder(configurationDir);
    makeOwnerOnlyFolder(folder); // a failure shows up as a failed copy
    const QFileInfo pickedInfo(picked);
    if (picked.isEmpty() || !pickedInfo.isFile()) return std::nullopt;
    CertificateImport plan;
    plan.name = pickedInfo.fileName();
    plan.target = QDir(folder).filePath(plan.name);
    plan.nameAccepted = isAcceptedCertificateFileName(plan.name);
    plan.alreadyThere = isAlreadyInFolder(picked, plan.target);
    plan.replacesAFile = !plan.alreadyThere && QFileInfo::exists(plan.target);
    return plan;
}

void copyCertificate(const QString& picked, const CertificateImport& plan) {
    if (plan.alreadyThere) return;
    // Never into a folder elsewhere: the copy belongs to this configuration.
    refuseSymbolicLink(QFileInfo(plan.target).absolutePath());
    // Owner-only: a client's private key is copied the same way as a certificate.
    writeFileAtomically(plan.target, readWholeFile(picked), FileAccess::OwnerOnly);
}
