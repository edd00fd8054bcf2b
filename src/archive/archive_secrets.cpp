/*
 * Builds the secret-free form of a configuration's archive files and the user's notes on what was
 * left out. withoutSecrets reads ParGen.xml from the configuration folder, empties each secret
 * parameter that holds a value and drops Certificates/ files taken for private keys, recording
 * each name in leftOut. isLeftOutName checks such names when an archive is read back. The two note
 * functions turn a leftOut list into a heading followed by one line per name.
 */
#include "archive/archive_secrets.h"

#include "archive/configuration_archive.h"
#include "common/file_names.h"
#include "common/text_index.h"
#include "params/comm_params_file.h"
#include "params/param_names.h"
#include "params/private_keys.h"
#include "params/secret_params.h"
#include "texts/text_table.h"
#include "tls/private_key_material.h"

#include <QDir>

namespace {

const QString ParGenName = QStringLiteral("ParGen.xml");
const QString CertificatesPrefix = QStringLiteral("Certificates/");

// How the note names a secret parameter; the element name follows in brackets, as `get` and
// `set` spell it.
int describingText(const QString& name) {
    // The lookup is a linear scan. A name not listed gives -1, and leftOutLine then shows the bare
    // name.
    static const QList<std::pair<QLatin1String, int>> texts = {
        {QLatin1String(ParamName::MqttPassword), TextSecretMqttPassword},
        {QLatin1String(ParamName::WiFiPassword), TextSecretWiFiPassword},
        {QLatin1String(ParamName::TlsClientAuthKeyPassword), TextSecretClientKeyPassword},
        {QLatin1String(ParamName::GsmGprsPin), TextSecretSimPin},
        {QLatin1String(ParamName::GsmGprsPassword), TextSecretSimPassword},
        {QLatin1String(ParamName::GsmGprsPin2), TextSecretSecondSimPin},
        {QLatin1String(ParamName::GsmGprsPassword2), TextSecretSecondSimPassword},
    };
    for (const auto& [element, index] : texts)
        if (element == name) return index;
    return -1;
}

} // namespace

FilesWithoutSecrets withoutSecrets(const QList<ArchiveFile>& files, const QString& dir) {
    FilesWithoutSecrets result;
    QString clientKey;
    QByteArray parGen;
    for (const ArchiveFile& file : files) {
        if (file.name != ParGenName) continue;
        // Rewritten from its values, not edited: a second element of a secret's name or a
        // comment holding one does not survive either.
        CommParams params = loadCommParams(QDir(dir).filePath(ParGenName));
        // This is read before any clearing, so that the key file the parameter names can be
        // matched against the Certificates/ files below.
        clientKey = params.text(QLatin1String(ParamName::TlsClientAuthKey));
        for (const ParamDef& def : commParamDefs()) {
            // Only parameters that hold a value are listed, so leftOut never names a secret the
            // user left empty.
            if (!isSecretParam(def.name) || params.text(def.name).isEmpty()) continue;
            params.setText(def.name, QString());
            result.leftOut.append(def.name);
        }
        // These bytes come from the edited values, not from file.bytes. When ParGen.xml is not
        // among files, no ParGen.xml entry is emitted below.
        parGen = commParamsXml(params, QDir(dir).filePath(ParGenName));
    }
    for (const ArchiveFile& file : files) {
        if (file.name == ParGenName) {
            result.files.append({file.name, parGen});
            continue;
        }
        const bool certificate =
            file.name.startsWith(CertificatesPrefix) && !file.name.endsWith(QLatin1Char('/'));
        // By its content above all: a key in any form, named by the parameter or not.
        if (certificate &&
            (holdsPrivateKeyMaterial(file.bytes) ||
             isPrivateKeyFile(file.name.mid(CertificatesPrefix.size()), file.bytes, clientKey))) {
            // leftOut thus lists the emptied parameters first, then the dropped key files in the
            // order of files.
            result.leftOut.append(file.name);
            continue;
        }
        result.files.append(file);
    }
    return result;
}

// A Certificates/ name counts only when the rest passes isBareFileName, so a nested path is
// refused. Any other name must be a secret parameter.
bool isLeftOutName(const QString& name) {
    if (name.startsWith(CertificatesPrefix))
        return isBareFileName(name.mid(CertificatesPrefix.size()));
    return isSecretParam(name);
}

namespace {

// One line of a list of left-out secrets, in the user's language.
QString leftOutLine(const QString& name, const TextTable& texts) {
    if (name.startsWith(CertificatesPrefix))
        return texts.text(TextPrivateKeyFile).arg(name.mid(CertificatesPrefix.size()));
    if (const int text = describingText(name); text >= 0)
        return texts.text(text) + QStringLiteral(" (") + name + QLatin1Char(')');
    return name;
}

// For example, heading H and leftOut {"Certificates/client.key"} give H, a newline, "  - " and the
// private-key-file text with client.key as its argument.
QString noteOf(const QString& heading, const QStringList& leftOut, const TextTable& texts) {
    QString note = heading;
    for (const QString& name : leftOut)
        note += QStringLiteral("\n  - ") + leftOutLine(name, texts);
    return note;
}

} // namespace

QString secretsToEnterNote(const QString& configuration, const QStringList& leftOut,
                           const TextTable& texts) {
    // An empty list gives an empty string rather than a bare heading.
    if (leftOut.isEmpty()) return {};
    return noteOf(texts.text(TextEnterSecrets).arg(configuration), leftOut, texts);
}

QString leftOutNote(const QStringList& leftOut, const TextTable& texts) {
    if (leftOut.isEmpty()) return {};
    return noteOf(texts.text(TextLeftOutOfArchive), leftOut, texts);
}
