#pragma once

#include "common/app_error.h"
#include "params/certificates.h"

#include <QString>
#include <functional>
#include <optional>

class UserDialogs;

inline const QString CertificateFilter = QStringLiteral("Any Files (*)");
inline const QString CertificateOverwriteQuestion = QStringLiteral(
    "This file is already present in Certificates folder. Do you want to overwrite?");

// What the import shows, in the user's language (the editor passes the text table's).
struct CertificateTexts {
    QString filter = CertificateFilter;
    QString overwriteQuestion = CertificateOverwriteQuestion;
    // Follows the picked file's path; the reason goes on the next line.
    QString notCopied = QStringLiteral(" could not be copied into the Certificates folder.");
    // Why a picked file's name is refused (isAcceptedCertificateFileName).
    QString refusedName = QStringLiteral(
        "A certificate's file name must be one every system can hold: no \\ / : * ? \" < > |, no "
        "control characters, no Windows device name (CON, NUL, COM1...), no blank or dot at the "
        "end.");
    // Why the copy failed, in the user's language (the editor words it with its text table).
    std::function<QString(const AppError&)> reason = [](const AppError& e) { return e.message(); };
};

// The "..." buttons: lets the user pick a file, copies it into the certificate folder
// (asking before replacing a file of the same name) and gives the bare file name the
// pressed field takes. Nothing (the field stays as it is) when the user cancels, the
// picked file is gone, its name is not one a certificate may have (shown as an error), the
// user declines the overwrite, or the copy fails; a failed copy is shown as an error naming
// the file and the reason, and leaves any previous copy whole.
std::optional<QString> importCertificate(CertificateField pressed, const QString& configurationDir,
                                         UserDialogs& dialogs, const CertificateTexts& texts = {});
