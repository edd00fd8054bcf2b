#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// The small text file every configuration archive carries: which program wrote it and
// the SHA-256 of every other entry, so that an import notices a damaged or altered file.
//
//   QS40283 configuration archive 1
//   program-version 1.001
//   sha256 <64 hex digits> ParGen.xml
//   sha256 <64 hex digits> Certificates/ca.crt
//
// An archive exported without secrets says so after the version, and names each secret it
// left out (a ParGen.xml element written empty, or a private key file not archived):
//
//   without-secrets
//   left-out MQTT_Password
//   left-out Certificates/client.key
struct ArchiveManifest {
    static const QString FileName; // "Manifest.txt"

    struct Entry {
        QString name;
        QByteArray sha256; // 32 bytes
    };
    QString programVersion;
    QList<Entry> entries;
    bool withoutSecrets = false;
    QStringList leftOut = {}; // only when withoutSecrets

    QByteArray toBytes() const;
    // Nothing when the bytes are not a manifest of this form.
    static std::optional<ArchiveManifest> parse(const QByteArray& bytes);
};

QByteArray sha256Of(const QByteArray& bytes);
