/*
 * Packs a configuration folder into a zip, and unpacks one as a new configuration. Export takes
 * ParGen.xml, MQTT_Set_Topic.xml and the Certificates folder from the resolved folder, optionally
 * passes them through withoutSecrets and writes them with ZipWriter. It then appends a manifest
 * holding the program version, each file's SHA-256 and any left-out names. Import reads the whole
 * zip through ZipReader and refuses any entry whose name, kind, size, ratio or checksum breaks the
 * rules. Only then does it write the files into a ConfigurationStaging folder and commit it.
 */
#include "archive/configuration_archive.h"

#include "archive/archive_manifest.h"
#include "archive/archive_secrets.h"
#include "archive/zip_reader.h"
#include "archive/zip_writer.h"
#include "common/app_error.h"
#include "common/atomic_file.h"
#include "common/durable_io.h"
#include "common/file_names.h"
#include "common/text_index.h"
#include "texts/text_table.h"
#include "workspace/configuration_staging.h"
#include "workspace/configurations.h"
#include "workspace/identity.h"
#include "workspace/workspace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace {

const QString CertificatesFolder = QStringLiteral("Certificates");

// The configuration files that travel in an archive, in the order they are written.
const QStringList ConfigurationFileNames = {QStringLiteral("ParGen.xml"),
                                            QStringLiteral("MQTT_Set_Topic.xml")};

QString shown(const QString& path) {
    return QDir::toNativeSeparators(path);
}

// A regular file, not a link; a missing one is left out, anything else refused with what it
// is.
bool takeFile(const QString& configurationDir, const QString& relative) {
    const QFileInfo info(QDir(configurationDir).filePath(relative));
    // A dangling link does not exist, yet it still is a link. It therefore falls through and is
    // refused below rather than skipped.
    if (!info.exists() && !info.isSymLink()) return false;
    if (!info.isSymLink() && info.isDir())
        throw AppError(TextFolderForFile, {shown(configurationDir), relative});
    // This is reached by any link, even one to a regular file, and by anything that is neither
    // file nor folder, such as a pipe.
    if (info.isSymLink() || !info.isFile())
        throw AppError(TextHoldsLink, {shown(configurationDir), relative});
    return true;
}

QList<ArchiveFile> filesOf(const QString& dir) {
    QList<ArchiveFile> files;
    for (const QString& name : ConfigurationFileNames)
        if (takeFile(dir, name)) files.append({name, readWholeFile(QDir(dir).filePath(name))});
    const QFileInfo certificates(QDir(dir).filePath(CertificatesFolder));
    if (certificates.isSymLink()) throw AppError(TextHoldsLink, {shown(dir), CertificatesFolder});
    if (!certificates.isDir()) return files;
    // The folder entry comes before its files and has no bytes, so it gets no manifest checksum.
    files.append({CertificatesFolder + QLatin1Char('/'), {}});
    const QStringList names =
        QDir(certificates.filePath())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                       QDir::Name);
    for (const QString& name : names) {
        // A temporary a killed writer left ("<name>.qs40283-<pid>-<random>") is no certificate.
        if (name.startsWith(QLatin1Char('.')) && name.contains(QLatin1String(".qs40283-")))
            continue;
        const QString relative = CertificatesFolder + QLatin1Char('/') + name;
        // The result is not needed, since the name was just listed. What matters is that a
        // subfolder or link inside Certificates throws here.
        takeFile(dir, relative);
        files.append({relative, readWholeFile(QDir(dir).filePath(relative))});
    }
    return files;
}

// Whether a name would reach outside the folder it is unpacked in, on any platform.
bool leavesFolder(const QString& name) {
    // Absolute names with either slash, and drive names such as "C:x" or "C:/x", are refused
    // before the parts are checked.
    if (name.startsWith(QLatin1Char('/')) || name.startsWith(QLatin1Char('\\')) ||
        (name.size() >= 2 && name.at(1) == QLatin1Char(':')))
        return true;
    const QStringList parts =
        QString(name).replace(QLatin1Char('\\'), QLatin1Char('/')).split(QLatin1Char('/'));
    return parts.contains(QStringLiteral(".."));
}

enum class EntryKind {
    ConfigurationFile,
    Manifest,
    CertificatesDirectory,
    Certificate,
    RefusedCertificate,
    Foreign
};

// The tests run in this order. "Certificates/" is therefore the folder, while "Certificates/sub/"
// and "Certificates/sub/x" are Foreign.
EntryKind kindOf(const QString& name) {
    if (ConfigurationFileNames.contains(name)) return EntryKind::ConfigurationFile;
    if (name == ArchiveManifest::FileName) return EntryKind::Manifest;
    if (name == CertificatesFolder + QLatin1Char('/')) return EntryKind::CertificatesDirectory;
    const QString prefix = CertificatesFolder + QLatin1Char('/');
    if (!name.startsWith(prefix) || name.endsWith(QLatin1Char('/'))) return EntryKind::Foreign;
    const QString file = name.mid(prefix.size());
    if (file.contains(QLatin1Char('/'))) return EntryKind::Foreign; // no folders in there
    return isAcceptedCertificateFileName(file) ? EntryKind::Certificate
                                               : EntryKind::RefusedCertificate;
}

} // namespace

namespace {

struct ArchiveBytes {
    QByteArray zip;
    QStringList leftOut;
};

ArchiveBytes archiveOf(const QString& named, ArchiveSecrets secrets) {
    // The configuration may be reached through a link (named by the user); not its files.
    const QString dir = QFileInfo(named).canonicalFilePath();
    // canonicalFilePath is empty for a path that does not exist. A missing configuration and a
    // plain file therefore both get this message.
    if (dir.isEmpty() || !QFileInfo(dir).isDir())
        throw AppError(TextNoSuchConfiguration, {shown(named)});
    QList<ArchiveFile> files = filesOf(dir);
    ArchiveManifest manifest;
    manifest.programVersion = Identity::ProgramVersion;
    // The manifest both marks the archive and names each omission, so an import can ask for each
    // one again.
    if (secrets == ArchiveSecrets::LeftOut) {
        FilesWithoutSecrets kept = withoutSecrets(files, dir);
        files = std::move(kept.files);
        manifest.withoutSecrets = true;
        manifest.leftOut = std::move(kept.leftOut);
    }
    ZipWriter zip;
    for (const ArchiveFile& file : files) {
        if (file.name.endsWith(QLatin1Char('/'))) {
            // Folder entries get no manifest entry, since only files have bytes to check.
            zip.addFolder(file.name);
            continue;
        }
        zip.addFile(file.name, file.bytes);
        manifest.entries.append({file.name, sha256Of(file.bytes)});
    }
    // The manifest is written last and does not list itself.
    zip.addFile(ArchiveManifest::FileName, manifest.toBytes());
    return {zip.finish(), manifest.leftOut};
}

} // namespace

QByteArray makeConfigurationArchive(const QString& named, ArchiveSecrets secrets) {
    return archiveOf(named, secrets).zip;
}

QStringList exportConfiguration(const QString& dir, const QString& archivePath,
                                ArchiveSecrets secrets) {
    const ArchiveBytes archive = archiveOf(dir, secrets);
    writeFileAtomically(archivePath, archive.zip, FileAccess::OwnerOnly);
    return archive.leftOut;
}

namespace {

struct ArchiveContents {
    QList<ArchiveFile> files;
    QStringList leftOut;
};

ArchiveContents readArchive(const QByteArray& zipBytes, const TextTable& texts) {
    QString reason;
    ZipReader zip(zipBytes, reason);
    // This is checked before isOpen. A repeated name makes the open fail, and duplicateName is set
    // only in that case, which gives the more exact message.
    if (!zip.duplicateName().isEmpty())
        throw AppError(TextTwice, {controlCharactersShown(zip.duplicateName())});
    // libzip's own reasons are English; the two common ones are said in the user's language.
    if (!zip.isOpen())
        throw AppError(TextNotAnArchive, {zip.notAZip() ? texts.text(TextNoZip) : reason});
    // libzip reads an empty file as an archive without entries; ours always hold one.
    if (zip.count() == 0) throw AppError(TextNotAnArchive, {texts.text(TextNoEntries)});
    // The count is refused before any entry is looked at.
    if (zip.count() > ArchiveLimits::MaxEntries) throw AppError(TextTooManyEntries);

    QList<ArchiveFile> files;
    QByteArray manifestBytes;
    QSet<QString> seen;
    qint64 total = 0;
    for (qint64 i = 0; i < zip.count(); ++i) {
        const ZipEntry entry = zip.entry(i);
        // An entry's name is shown in messages with its control characters written out.
        const QString& name = entry.name;
        // The order of these checks decides the message. An escaping name is reported as such even
        // when it would also be foreign.
        if (leavesFolder(name)) throw AppError(TextLeavesFolder, {controlCharactersShown(name)});
        if (!entry.regularOrFolder)
            throw AppError(TextLinkOrSpecial, {controlCharactersShown(name)});
        // Letter case counts as the same name: Windows would unpack both into one file.
        if (seen.contains(name.toLower()))
            throw AppError(TextTwice, {controlCharactersShown(name)});
        // The set includes the folder entry, so "certificates/" beside "Certificates/" is refused
        // as a repeated name.
        seen.insert(name.toLower());
        const EntryKind kind = kindOf(name);
        if (kind == EntryKind::Foreign)
            throw AppError(TextForeignEntry, {controlCharactersShown(name)});
        if (kind == EntryKind::RefusedCertificate)
            throw AppError(TextCertificateName, {controlCharactersShown(name)});
        if (kind == EntryKind::CertificatesDirectory) {
            files.append({name, {}});
            continue;
        }
        if (!entry.readable) throw AppError(TextUnreadableEntry, {controlCharactersShown(name)});
        // The stated size meets the limits first, while total adds the bytes actually read. With 8
        // MiB entries, four reach a total of exactly 32 MiB, and the fifth is refused because 32 +
        // 8 > 32.
        if (entry.size > ArchiveLimits::MaxEntryBytes ||
            total + entry.size > ArchiveLimits::MaxTotalBytes)
            throw AppError(TextTooLarge, {controlCharactersShown(name)});
        // Example: an entry of 2 MiB stored in 10 KiB. Since 2,097,152 exceeds both 1,048,576 and
        // 100 × 10,240 = 1,024,000, it is refused. A stated compressed size of 0 counts as 1, so
        // any such entry over 1 MiB is refused.
        if (entry.size > ArchiveLimits::RatioCheckFromBytes &&
            entry.size > ArchiveLimits::MaxRatio * qMax<qint64>(entry.compressedSize, 1))
            throw AppError(TextTooCompressed, {controlCharactersShown(name)});
        // The stated size is not trusted: reading stops one byte beyond it.
        std::optional<QByteArray> bytes = zip.read(i, entry.size);
        if (!bytes) throw AppError(TextUnreadableEntry, {controlCharactersShown(name)});
        total += bytes->size();
        if (kind == EntryKind::Manifest)
            manifestBytes = *bytes;
        else
            files.append({name, *bytes});
    }

    const std::optional<ArchiveManifest> manifest = ArchiveManifest::parse(manifestBytes);
    if (!manifest) throw AppError(TextNoManifest);
    QSet<QString> listed;
    for (const ArchiveManifest::Entry& e : manifest->entries)
        listed.insert(e.name);
    // Each file must be listed with a matching checksum, and each listed name must have a file. A
    // name still in listed after this loop has no entry.
    for (const ArchiveFile& file : files) {
        if (file.name.endsWith(QLatin1Char('/'))) continue;
        const auto it = std::find_if(manifest->entries.cbegin(), manifest->entries.cend(),
                                     [&](const auto& e) { return e.name == file.name; });
        if (it == manifest->entries.cend() || it->sha256 != sha256Of(file.bytes))
            throw AppError(TextWrongChecksum, {controlCharactersShown(file.name)});
        listed.remove(file.name);
    }
    if (!listed.isEmpty())
        throw AppError(TextMissingEntry, {controlCharactersShown(*listed.cbegin())});
    // A left-out name is shown to the user: only the names an export leaves out are taken.
    for (const QString& name : manifest->leftOut)
        if (!isLeftOutName(name)) throw AppError(TextNoManifest);
    // A configuration without its parameters would open silently with default values.
    if (std::none_of(files.cbegin(), files.cend(),
                     [](const ArchiveFile& f) { return f.name == ConfigurationFileNames.first(); }))
        throw AppError(TextNoParGen);
    return {files, manifest->leftOut};
}

} // namespace

QList<ArchiveFile> readConfigurationArchive(const QByteArray& zipBytes, const TextTable& texts) {
    return readArchive(zipBytes, texts).files;
}

ImportedConfiguration importConfiguration(const QString& archivePath, const QString& parentDir,
                                          const QString& name, const TextTable& texts) {
    // The name is checked before the archive is read, so a bad name costs no reading.
    checkNewConfigurationName(parentDir, name, texts);
    const ArchiveContents archive =
        readArchive(readWholeFile(archivePath, ArchiveLimits::MaxTotalBytes), texts);

    // Every check of readArchive has run before the staging is set up, so a refused archive gets
    // no staging.
    ConfigurationStaging staging(parentDir, name, texts, TextNotImported,
                                 shown(QDir(parentDir).filePath(name)));
    staging.write([&] {
        // The staging folder stays its owner's only (0700), and so does all it holds: it
        // becomes the configuration, which holds secrets.
        const QDir into(staging.path());
        DurableIo::narrowFolder(staging.path(), FileAccess::OwnerOnly);
        DurableIo::makeFolder(ConfigurationFiles::of(staging.path()).binDir, staging.target(),
                              FileAccess::OwnerOnly);
        for (const ArchiveFile& file : archive.files) {
            const QString path = into.filePath(file.name);
            // A folder entry makes its own path, and a file makes its parent. For example,
            // "Certificates/ca.crt" makes Certificates first.
            const QString folder =
                file.name.endsWith(QLatin1Char('/')) ? path : QFileInfo(path).path();
            if (!makeOwnerOnlyFolder(folder))
                DurableIo::makeFolder(folder, staging.target(), FileAccess::OwnerOnly); // why
            if (!file.name.endsWith(QLatin1Char('/')))
                writeFileAtomically(path, file.bytes, FileAccess::OwnerOnly);
        }
    });
    staging.commit();
    // secretsToEnter is the manifest's leftOut, which is empty when the manifest lists none.
    return {staging.target(), archive.leftOut};
}
