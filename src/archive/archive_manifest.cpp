/*
 * Writes and reads the manifest text. toBytes emits the header line, the version line, an optional
 * without-secrets block with its left-out names, then one line per entry, each ended by '\n'.
 * parse accepts only that shape in that order and gives nothing for any other. sha256Of yields the
 * raw 32-byte digests that entries hold; toBytes hex-encodes them and parse decodes them back.
 */
#include "archive/archive_manifest.h"

#include <QCryptographicHash>

const QString ArchiveManifest::FileName = QStringLiteral("Manifest.txt");

namespace {
const QByteArray FirstLine = "QS40283 configuration archive 1";
const QByteArray VersionKey = "program-version ";
const QByteArray ChecksumKey = "sha256 ";
const QByteArray WithoutSecretsLine = "without-secrets";
const QByteArray LeftOutKey = "left-out ";
// Twice the 32 bytes of a SHA-256 digest.
constexpr int HexDigits = 64;
} // namespace

QByteArray sha256Of(const QByteArray& bytes) {
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}

QByteArray ArchiveManifest::toBytes() const {
    QByteArray out = FirstLine + '\n' + VersionKey + programVersion.toUtf8() + '\n';
    if (withoutSecrets) {
        out += WithoutSecretsLine + '\n';
        for (const QString& name : leftOut)
            out += LeftOutKey + name.toUtf8() + '\n';
    }
    // toHex writes lowercase digits, the only ones parse accepts.
    for (const Entry& e : entries)
        out += ChecksumKey + e.sha256.toHex() + ' ' + e.name.toUtf8() + '\n';
    return out;
}

std::optional<ArchiveManifest> ArchiveManifest::parse(const QByteArray& bytes) {
    QList<QByteArray> lines = bytes.split('\n');
    // The text must end in '\n', which makes split leave an empty last piece; the shortest form,
    // header plus version plus '\n', splits into 3 pieces.
    if (lines.size() < 3 || !lines.last().isEmpty()) return std::nullopt;
    lines.removeLast();
    if (lines.at(0) != FirstLine || !lines.at(1).startsWith(VersionKey)) return std::nullopt;
    ArchiveManifest manifest;
    manifest.programVersion = QString::fromUtf8(lines.at(1).mid(VersionKey.size()));
    qsizetype i = 2;
    // A without-secrets line is recognised only directly after the version line.
    if (i < lines.size() && lines.at(i) == WithoutSecretsLine) {
        manifest.withoutSecrets = true;
        // Consumes left-out lines for as long as they follow; an empty name fails the whole parse.
        for (++i; i < lines.size() && lines.at(i).startsWith(LeftOutKey); ++i) {
            const QByteArray name = lines.at(i).mid(LeftOutKey.size());
            if (name.isEmpty()) return std::nullopt;
            manifest.leftOut.append(QString::fromUtf8(name));
        }
    }
    // Every remaining line must be a checksum line, so an empty line or a left-out line after the
    // entries fails; no entries at all is accepted.
    for (; i < lines.size(); ++i) {
        const QByteArray& line = lines.at(i);
        // At least 73 bytes: the 7-byte key, 64 digits, a space at index 71 and a name of at least
        // one byte.
        if (!line.startsWith(ChecksumKey) || line.size() < ChecksumKey.size() + HexDigits + 2 ||
            line.at(ChecksumKey.size() + HexDigits) != ' ')
            return std::nullopt;
        const QByteArray hex = line.mid(ChecksumKey.size(), HexDigits);
        // Uppercase hex is refused, matching toHex's lowercase output.
        for (char c : hex)
            if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return std::nullopt;
        // The name is everything after the space, spaces included.
        manifest.entries.append({QString::fromUtf8(line.mid(ChecksumKey.size() + HexDigits + 1)),
                                 QByteArray::fromHex(hex)});
    }
    return manifest;
}
