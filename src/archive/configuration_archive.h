#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class TextTable;

// A configuration in one zip file: ParGen.xml, MQTT_Set_Topic.xml, the files of
// Certificates/ and a manifest (ArchiveManifest) with the program version and the SHA-256
// of each. Images are not archived: they are made again from the configuration files.

// Bounds an archive must keep; anything beyond is refused as hostile.
namespace ArchiveLimits {
constexpr int MaxEntries = 256;
constexpr qint64 MaxEntryBytes = 8 * 1024 * 1024;
constexpr qint64 MaxTotalBytes = 32 * 1024 * 1024;
// An entry larger than this that shrank by more than MaxRatio is taken for a zip bomb.
constexpr qint64 RatioCheckFromBytes = 1024 * 1024;
constexpr qint64 MaxRatio = 100;
} // namespace ArchiveLimits

struct ArchiveFile {
    QString name; // relative, with "/" ("Certificates/ca.crt"); a folder ends with "/"
    QByteArray bytes;
};

// Whether an archive carries the configuration's passwords and private keys. Without them
// the secret values of ParGen.xml are written empty, the private key files are left out
// (archive/archive_secrets.h) and the manifest names each.
enum class ArchiveSecrets { Included, LeftOut };

// The archive of the configuration in dir, as bytes. Throws AppError when a file cannot
// be read, or the configuration holds a link or special file where its files are taken.
QByteArray makeConfigurationArchive(const QString& dir,
                                    ArchiveSecrets secrets = ArchiveSecrets::Included);

// Writes makeConfigurationArchive(dir) to archivePath with the safe writer, readable by its
// owner only (an archive with secrets is as secret as they are). Returns what was left out
// (the manifest's names; leftOutNote tells the user), empty with the secrets included.
QStringList exportConfiguration(const QString& dir, const QString& archivePath,
                                ArchiveSecrets secrets = ArchiveSecrets::Included);

// Reads and checks every entry of an archive: names, kinds, sizes, compression ratio and
// the manifest's checksums. Returns the files without the manifest, or throws AppError
// with a message naming the first entry refused. Writes nothing.
QList<ArchiveFile> readConfigurationArchive(const QByteArray& zipBytes, const TextTable& texts);

struct ImportedConfiguration {
    QString dir;
    // The secrets an archive exported without them left out (its manifest's names), to be
    // entered again: see secretsToEnterNote in archive/archive_secrets.h.
    QStringList secretsToEnter;
};

// Imports the archive as the new configuration <parentDir>/<name> (the rules of New
// Configuration): read and checked first, written into a hidden temporary folder beside
// it, then renamed into place. The new configuration is its owner's only (files 0600,
// folders 0700).
ImportedConfiguration importConfiguration(const QString& archivePath, const QString& parentDir,
                                          const QString& name, const TextTable& texts);
