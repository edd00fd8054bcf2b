#pragma once

#include "ui/param_editor/certificate_import.h"

#include <QMap>
#include <QString>

class UserDialogs;

// The certificate files picked in the parameter editor and not yet copied: the copy into the
// configuration's certificate folder is made when the parameters are saved, so that Cancel
// leaves the folder as it was.
class PendingCertificates {
public:
    // Lets the user pick a file for a certificate field; gives the bare name the field takes,
    // or nothing when the user cancels, the file is gone, or a file of that name in the
    // folder is not to be replaced. A file picked from the folder itself is taken as it is.
    std::optional<QString> pick(const QString& configurationDir, UserDialogs& dialogs,
                                const CertificateTexts& texts);
    // Copies the picked files whose names `used` holds (the fields' values at the save);
    // throws AppError naming the file and the reason when one cannot be copied.
    void copyInto(const QString& configurationDir, const QStringList& used,
                  const CertificateTexts& texts) const;
    void clear() { picked_.clear(); }
    bool isEmpty() const { return picked_.isEmpty(); }

private:
    QMap<QString, QString> picked_; // bare name -> the picked file
};
