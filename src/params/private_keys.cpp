/*
 * Spots private-key files. isPrivateKeyFile tries the name tests first, against the configured
 * client key and the PKCS#12 extensions, and only then scans the bytes with holdsPemPrivateKey.
 */
#include "params/private_keys.h"

bool holdsPemPrivateKey(const QByteArray& bytes) {
    static const QByteArray beginMarker = "-----BEGIN ";
    static const QByteArray dashes = "-----";
    static const QByteArray keyLabel = "PRIVATE KEY";
    // Each BEGIN marker is tried in turn, so a key after certificates in one file is still found.
    for (qsizetype at = bytes.indexOf(beginMarker); at >= 0;
         at = bytes.indexOf(beginMarker, at + 1)) {
        const qsizetype labelStart = at + beginMarker.size();
        const qsizetype labelEnd = bytes.indexOf(dashes, labelStart);
        // With no dashes after this marker there are none after any later one either, so the scan
        // stops.
        if (labelEnd < 0) return false;
        const QByteArray label = bytes.mid(labelStart, labelEnd - labelStart);
        // A label that spans a line break is no header.
        if (!label.contains('\n') && label.trimmed().endsWith(keyLabel)) return true;
    }
    return false;
}

bool isPrivateKeyFile(const QString& fileName, const QByteArray& bytes,
                      const QString& configuredClientKey) {
    if (!configuredClientKey.isEmpty() &&
        fileName.compare(configuredClientKey, Qt::CaseInsensitive) == 0)
        return true;
    if (fileName.endsWith(QStringLiteral(".p12"), Qt::CaseInsensitive) ||
        fileName.endsWith(QStringLiteral(".pfx"), Qt::CaseInsensitive))
        return true;
    return holdsPemPrivateKey(bytes);
}
