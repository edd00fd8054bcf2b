#include "archive/archive_secrets.h"
#include "archive/configuration_archive.h"
#include "cli/command.h"
#include "cli/command_args.h"
#include "cli/commands.h"
#include "texts/text_table.h"
#include "workspace/named_path.h"

#include <QDir>

int runExport(const CommandArgs& args) {
    const QStringList& paths = args.positional();
    if (paths.size() != 2)
        throw UsageError{
            QStringLiteral("a configuration directory and an archive file are needed")};
    // Included unless asked: what scripts written before expect.
    const ArchiveSecrets secrets =
        args.has("--without-secrets") ? ArchiveSecrets::LeftOut : ArchiveSecrets::Included;
    const QString archive = resolvedTarget(paths.at(1));
    const QStringList leftOut =
        exportConfiguration(configurationPath(paths.at(0)), archive, secrets);
    printOut(QDir::toNativeSeparators(archive));
    // A note, not a failure: standard output stays the archive alone for scripts.
    if (const QString note = leftOutNote(leftOut, args.texts()); !note.isEmpty()) printErr(note);
    return ExitOk;
}
