#include "ui/param_editor/pending_certificates.h"
#include "common/text_index.h"

#include "common/app_error.h"
#include "common/atomic_file.h"
#include "common/file_names.h"
#include "ui/user_dialogs.h"

#include <QDir>
#include <QFileInfo>

namespace {

bool samePath(const QString& a, const QString& b) {
    return QDir::cleanPath(QFileInfo(a).absoluteFilePath())
               .compare(QDir::cleanPath(QFileInfo(b).absoluteFilePath()), Qt::CaseInsensitive) == 0;
}

} // namespace

std::optional<QString> PendingCertificates::pick(const QString& configurationDir,
                                                 UserDialogs& dialogs,
                                                 const CertificateTexts& texts) {
    const QString folder = certificatesFolder(configurationDir);
    // Nothing is created before the save: the picker starts in the configuration when the
    // configuration has no certificate folder yet.
    const QString start = QFileInfo(folder).isDir() ? folder : configurationDir;
    const QString picked = dialogs.pickOpenFile(QString(), start, texts.filter);
    if (picked.isEmpty()) return std::nullopt;
    const QFileInfo info(picked);
    if (!info.isFile()) return std::nullopt;
    const QString name = info.fileName();
    // The one rule for certificate names, whether they come from a picked file or an archive.
    if (!isAcceptedCertificateFileName(name)) {
        dialogs.showError(QDir::toNativeSeparators(picked) + texts.notCopied + QLatin1Char('\n') +
                          texts.refusedName);
        return std::nullopt;
    }
    const QString target = QDir(folder).filePath(name);
    if (samePath(picked, target)) {
        picked_.remove(name); // the folder's own file: nothing to copy
        return name;
    }
    if (QFileInfo::exists(target) &&
        dialogs.askYesNoCancel(texts.overwriteQuestion) != UserDialogs::Answer::Yes)
        return std::nullopt;
    picked_.insert(name, picked);
    return name;
}

void PendingCertificates::copyInto(const QString& configurationDir, const QStringList& used,
                                   const CertificateTexts& texts) const {
    const QString folder = certificatesFolder(configurationDir);
    for (auto it = picked_.cbegin(); it != picked_.cend(); ++it) {
        if (!used.contains(it.key())) continue;
        try {
            // Owner-only, never through a link: the one copy routine of the certificate files.
            const std::optional<CertificateImport> plan =
                planCertificateImport(it.value(), configurationDir);
            if (!plan) throw AppError(TextFileIsGone);
            copyCertificate(it.value(), *plan);
        } catch (const AppError& e) {
            throw AppError(QDir::toNativeSeparators(it.value()) + texts.notCopied +
                           QLatin1Char('\n') + texts.reason(e));
        }
    }
}
