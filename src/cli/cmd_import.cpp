/*
 * Imports a configuration archive into a new configuration directory and prints the directory it
 * made. Any note about secrets still to be entered goes to standard error.
 */
#include "archive/archive_secrets.h"
#include "archive/configuration_archive.h"
#include "cli/command.h"
#include "cli/command_args.h"
#include "cli/commands.h"
#include "texts/text_table.h"
#include "workspace/named_path.h"

#include <QDir>

int runImport(const CommandArgs& args) {
    const QStringList& paths = args.positional();
    if (paths.size() != 2)
        throw UsageError{
            QStringLiteral("an archive file and a new configuration directory are needed")};
    const TextTable& texts = args.texts();
    const NamedPath target = newConfigurationTarget(paths.at(1));
    const ImportedConfiguration imported =
        importConfiguration(resolvedPath(paths.at(0)), target.parent, target.name, texts);
    printOut(QDir::toNativeSeparators(imported.dir));
    // A note, not a failure: standard output stays the directory alone for scripts.
    const QString note =
        secretsToEnterNote(QDir::toNativeSeparators(imported.dir), imported.secretsToEnter, texts);
    // The note is printed only when there is one, and the exit is ExitOk either way.
    if (!note.isEmpty()) printErr(note);
    return ExitOk;
}
