#include "archive/configuration_archive.h"
#include "cli/command.h"
#include "texts/text_table.h"
#include "workspace/named_path.h"

#include <QDir>
#include <QFileInfo>

namespace {

int runImport(const QStringList& args);

const CommandRegistration registration{{
    QStringLiteral("import"),
    QStringLiteral("import FILE.zip DIR"),
    QStringLiteral("Makes the new configuration DIR from an archive written by export. Every\n"
                   "entry and checksum is checked before anything is written; a refused archive\n"
                   "creates nothing. DIR's last name obeys the rules of New Configuration."),
    runImport,
}};

const CliCommand& self() {
    for (const CliCommand& c : registeredCommands())
        if (c.name == QLatin1String("import")) return c;
    Q_UNREACHABLE();
}

int runImport(const QStringList& args) {
    if (args.size() != 2)
        return usageError(
            self(), QStringLiteral("an archive file and a new configuration directory are needed"));
    TextTable texts;
    texts.loadDefaults();
    const NamedPath target = resolveNamedPath(args.at(1));
    printOut(QDir::toNativeSeparators(
        importConfiguration(resolvedPath(args.at(0)), target.parent, target.name, texts)));
    return ExitOk;
}

} // namespace
