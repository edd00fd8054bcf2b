/*
 * Runs one certificate import: asks for a file in a dialog that starts in the configuration's
 * certificate folder, lets planCertificateImport decide the target name and whether it would
 * replace a file, then copies the file. Each refusal, cancel or failure returns nothing, with an
 * error shown for a refused name and for a failed copy; only a finished copy returns the planned
 * name.
 */
#include "ui/param_editor/certificate_import.h"

#include "common/app_error.h"
#include "common/atomic_file.h"
#include "ui/user_dialogs.h"

#include <QDir>

std::optional<QString> importCertificate(CertificateField, const QString& configurationDir,
                                         UserDialogs& dialogs, const CertificateTexts& texts) {
    const QString folder = certificatesFolder(configurationDir);
    makeOwnerOnlyFolder(folder); // a failure shows up as a failed copy
    const QString picked = dialogs.pickOpenFile(QString(), folder, texts.filter);
    const std::optional<CertificateImport> plan = planCertificateImport(picked, configurationDir);
    // Without a plan nothing is imported and nothing is shown.
    if (!plan) return std::nullopt;
    if (!plan->nameAccepted) {
        dialogs.showError(QDir::toNativeSeparators(picked) + texts.notCopied + QLatin1Char('\n') +
                          texts.refusedName);
        return std::nullopt;
    }
    // Any answer other than Yes, Cancel included, leaves the existing file and the field as they
    // were.
    if (plan->replacesAFile &&
        dialogs.askYesNoCancel(texts.overwriteQuestion) != UserDialogs::Answer::Yes)
        return std::nullopt;
    try {
        // Errors other than AppError are not caught here and leave the function.
        copyCertificate(picked, *plan);
    } catch (const AppError& e) {
        dialogs.showError(QDir::toNativeSeparators(picked) + texts.notCopied + QLatin1Char('\n') +
                          texts.reason(e));
        return std::nullopt;
    }
    return plan->name;
}
