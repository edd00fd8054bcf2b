#include "archive/configuration_archive.h"
#include "cli/command.h"
#include "texts/text_table.h"
#include "workspace/named_path.h"

#include <QDir>

namespace {

int runExport(const QStringList& args);

const CommandRegistration registration{{
    QStringLiteral("export"),
    QStringLiteral("export DIR FILE.zip [--without-secrets]"),
    QStringLiteral("Writes the configuration in DIR to one archive: ParGen.xml,\n"
                   "MQTT_Set_Topic.xml, Certificates/ and a manifest with the program version\n"
                   "and SHA-256 checksums. Images are left out. An existing FILE is replaced;\n"
                   "the archive is readable by its owner only. It holds the passwords and\n"
                   "private keys unless --without-secrets: then the passwords are written\n"
                   "empty, private keys are left out and the manifest names each."),
    runExport,
}};

const CliCommand& self() {
    for (const CliCommand& c : registeredCommands())
        if (c.name == QLatin1String("export")) return c;
    Q_UNREACHABLE();
}

int runExport(const QStringList& args) {
    QStringList paths;
    ArchiveSecrets secrets = ArchiveSecrets::Included; // what scripts written before expect
    for (const QString& a : args) {
        if (a == QLatin1String("--without-secrets"))
            secrets = ArchiveSecrets::LeftOut;
        else if (a.startsWith(QLatin1String("--")))
            return usageError(self(), QStringLiteral("unknown option %1").arg(a));
        else
            paths.append(a);
    }
    if (paths.size() != 2)
        return usageError(
            self(), QStringLiteral("a configuration directory and an archive file are needed"));
    TextTable texts;
    texts.loadDefaults();
    const QString archive = resolvedTarget(paths.at(1));
    exportConfiguration(resolvedPath(paths.at(0)), archive, texts, secrets);
    printOut(QDir::toNativeSeparators(archive));
    return ExitOk;
}

} // namespace
