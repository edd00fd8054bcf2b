#pragma once

#include "params/certificates.h"

#include <QString>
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
};

// The "..." buttons: lets the user pick a file, copies it into the certificate folder
// (asking before replacing a file of the same name) and gives the bare file name the
// pressed field takes. Nothing (the field stays as it is) when the user cancels, the
// picked file is gone, the user declines the overwrite, or the copy fails; a failed copy
// is shown as an error naming the file and the reason, and leaves any previous copy whole.
std::optional<QString> importCertificate(CertificateField pressed, const QString& projectDir,
                                         UserDialogs& dialogs, const CertificateTexts& texts = {});
