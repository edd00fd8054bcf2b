#include "params/certificates.h"

#include "common/app_error.h"
#include "common/atomic_file.h"
#include "common/file_names.h"
#include "common/user_dialogs.h"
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
        return ParamName::TLS_Server_Auth_Certificate;
    case CertificateField::CaCertificate:
        return ParamName::TLS_Client_CA_Certificate;
    case CertificateField::ClientCertificate:
        return ParamName::TLS_Client_Auth_Certificate;
    case CertificateField::ClientKey:
        return ParamName::TLS_Client_Auth_Key;
    }
    return {};
}

QString certificatesFolder(const QString& projectDir) {
    return QDir(projectDir).filePath(QStringLiteral("Certificates"));
}

std::optional<QString> importCertificate(CertificateField, const QString& projectDir,
                                         UserDialogs& dialogs, const CertificateTexts& texts) {
    const QString folder = certificatesFolder(projectDir);
    QDir().mkpath(folder); // a failure shows up as a failed copy

    const QString picked = dialogs.pickOpenFile(QString(), folder, texts.filter);
    if (picked.isEmpty()) return std::nullopt;
    const QFileInfo pickedInfo(picked);
    if (!pickedInfo.isFile()) return std::nullopt;

    const QString name = pickedInfo.fileName();
    // The one rule for certificate names, whether they come from a picked file or an archive.
    if (!isAcceptedCertificateFileName(name)) {
        dialogs.showError(QDir::toNativeSeparators(picked) + texts.notCopied + QLatin1Char('\n') +
                          texts.refusedName);
        return std::nullopt;
    }
    const QString target = QDir(folder).filePath(name);
    if (isAlreadyInFolder(picked, target)) return name;

    if (QFileInfo::exists(target) &&
        dialogs.askYesNoCancel(texts.overwriteQuestion) != UserDialogs::Answer::Yes)
        return std::nullopt;

    try {
        // Never into a folder elsewhere: the copy belongs to this configuration.
        refuseSymbolicLink(folder);
        // Through a temporary and a rename: a failed copy leaves the previous file whole.
        writeFileAtomically(target, readWholeFile(picked));
    } catch (const AppError& e) {
        dialogs.showError(QDir::toNativeSeparators(picked) + texts.notCopied + QLatin1Char('\n') +
                          e.message());
        return std::nullopt;
    }
    return name;
}
