#include "archive/configuration_archive.h"
#include "cli/command.h"
#include "texts/text_table.h"
#include "workspace/named_path.h"

#include <QDir>

namespace {

int runExport(const QStringList& args);

const CommandRegistration registration{{
    QStringLiteral("export"),
    QStringLiteral("export DIR FILE.zip"),
    QStringLiteral("Writes the configuration in DIR to one archive: ParGen.xml,\n"
                   "MQTT_Set_Topic.xml, Certificates/ and a manifest with the program version\n"
                   "and SHA-256 checksums. Images are left out. An existing FILE is replaced."),
    runExport,
}};

const CliCommand& self() {
    for (const CliCommand& c : registeredCommands())
        if (c.name == QLatin1String("export")) return c;
    Q_UNREACHABLE();
}

int runExport(const QStringList& args) {
    if (args.size() != 2)
        return usageError(
            self(), QStringLiteral("a configuration directory and an archive file are needed"));
    TextTable texts;
    texts.loadDefaults();
    const QString archive = resolvedTarget(args.at(1));
    exportConfiguration(resolvedPath(args.at(0)), archive, texts);
    printOut(QDir::toNativeSeparators(archive));
    return ExitOk;
}

} // namespace
