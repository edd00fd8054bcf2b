#pragma once

#include <QList>
#include <QString>
#include <QStringList>

struct ArchiveFile;
class TextTable;

// What an archive exported without secrets holds instead of the configuration's files.
struct FilesWithoutSecrets {
    QList<ArchiveFile> files;
    // Each secret left out, in the manifest's words: a ParGen.xml element that was written
    // empty, or the archive name of a private key file ("Certificates/client.key").
    QStringList leftOut;
};

// ParGen.xml written as the editor saves it with every secret value empty, and the files of
// Certificates/ that hold a private key dropped: by their content (tls/private_key_material.h)
// or by their name (params/private_keys.h). files are the configuration's files as the
// archive would take them; dir is the configuration. Throws AppError when ParGen.xml
// cannot be read: its secrets could not be told from the rest.
FilesWithoutSecrets withoutSecrets(const QList<ArchiveFile>& files, const QString& dir);

// Whether a manifest's left-out name is one this program leaves out: a secret parameter or
// a file of Certificates/.
bool isLeftOutName(const QString& name);

// The import's note on an archive without secrets: which secrets to enter again, one per
// line after the heading, in the user's language. Empty when nothing was left out.
QString secretsToEnterNote(const QString& configuration, const QStringList& leftOut,
                           const TextTable& texts);

// The export's note on an archive without secrets: what was left out, one per line after the
// heading, in the user's language. Empty when nothing was left out.
QString leftOutNote(const QStringList& leftOut, const TextTable& texts);
