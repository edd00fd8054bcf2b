#include "ui/pending_certificates.h"

#include "common/app_error.h"
#include "common/atomic_file.h"
#include "common/user_dialogs.h"

#include <QDir>
#include <QFileInfo>

namespace {

bool samePath(const QString& a, const QString& b) {
    return QDir::cleanPath(QFileInfo(a).absoluteFilePath())
               .compare(QDir::cleanPath(QFileInfo(b).absoluteFilePath()), Qt::CaseInsensitive) == 0;
}

} // namespace

std::optional<QString> PendingCertificates::pick(const QString& projectDir, UserDialogs& dialogs,
                                                 const CertificateTexts& texts) {
    const QString folder = certificatesFolder(projectDir);
    // Nothing is created before the save: the picker starts in the project when the
    // configuration has no certificate folder yet.
    const QString start = QFileInfo(folder).isDir() ? folder : projectDir;
    const QString picked = dialogs.pickOpenFile(QString(), start, texts.filter);
    if (picked.isEmpty()) return std::nullopt;
    const QFileInfo info(picked);
    if (!info.isFile()) return std::nullopt;
    const QString name = info.fileName();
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

void PendingCertificates::copyInto(const QString& projectDir, const QStringList& used,
                                   const CertificateTexts& texts) const {
    const QString folder = certificatesFolder(projectDir);
    for (auto it = picked_.cbegin(); it != picked_.cend(); ++it) {
        if (!used.contains(it.key())) continue;
        try {
            QDir().mkpath(folder); // a failure shows up as a failed copy
            // Never into a folder elsewhere: the copy belongs to this configuration.
            refuseSymbolicLink(folder);
            writeFileAtomically(QDir(folder).filePath(it.key()), readWholeFile(it.value()));
        } catch (const AppError& e) {
            throw AppError(QDir::toNativeSeparators(it.value()) + texts.notCopied +
                           QLatin1Char('\n') + e.message());
        }
    }
}
