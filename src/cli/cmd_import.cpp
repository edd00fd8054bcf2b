#include "archive/archive_secrets.h"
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
                   "creates nothing. DIR's last name obeys the rules of New Configuration.\n"
                   "The new configuration is readable by its owner only. For an archive exported\n"
                   "--without-secrets, standard error names the secrets to enter again."),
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
    const ImportedConfiguration imported =
        importConfiguration(resolvedPath(args.at(0)), target.parent, target.name, texts);
    printOut(QDir::toNativeSeparators(imported.dir));
    // A note, not a failure: standard output stays the directory alone for scripts.
    const QString note =
        secretsToEnterNote(QDir::toNativeSeparators(imported.dir), imported.secretsToEnter, texts);
    if (!note.isEmpty()) printErr(note);
    return ExitOk;
}

} // namespace
