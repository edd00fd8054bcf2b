#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// The four certificate fields of the TLS settings, each filled by its "..." button.
enum class CertificateField { ServerCertificate, CaCertificate, ClientCertificate, ClientKey };

// The ParGen.xml element a field fills.
QString certificateElement(CertificateField field);

// ProjectDir/Certificates: where a configuration keeps its copies of the TLS files.
QString certificatesFolder(const QString& configurationDir);

// No certificate or key file comes near this size; the whole MQTT image could not hold more.
constexpr qint64 MaxCertificateBytes = 0x80000;

// The one reader of a configuration's certificate and key files: name must be a bare file
// name (an empty name is no certificate: nothing), the folder and the file are opened without
// following a link, and a file over MaxCertificateBytes is refused. Nothing when the folder or
// the file does not exist. Throws AppError naming the file for a name that is not bare, a
// link, or a file that cannot be read.
std::optional<QByteArray> readCertificateFile(const QString& certificatesDir, const QString& name);

// What copying a picked file into a configuration's certificate folder does.
struct CertificateImport {
    QString name;       // the bare file name the pressed field takes
    QString target;     // the copy's path in the certificate folder
    bool nameAccepted;  // a name a certificate may have (isAcceptedCertificateFileName)
    bool alreadyThere;  // the picked file is that copy: nothing to copy
    bool replacesAFile; // a file of that name is there already: ask first
};

// Creates the certificate folder (a failure shows up when copying) and plans the copy of
// picked; nothing when picked is not a file (it may have vanished).
std::optional<CertificateImport> planCertificateImport(const QString& picked,
                                                       const QString& configurationDir);

// Copies picked into the certificate folder as planned, atomically: a failed copy leaves any
// previous file whole. Throws AppError naming the file and the reason.
void copyCertificate(const QString& picked, const CertificateImport& plan);
