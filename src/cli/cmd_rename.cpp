/*
 * Renames a configuration directory and prints the resulting path. Only the directory goes through
 * configurationPath; the new name is passed on as typed.
 */
#include "cli/command.h"
#include "cli/command_args.h"
#include "cli/commands.h"
#include "manage/configuration_management.h"
#include "texts/text_table.h"
#include "workspace/named_path.h"

#include <QDir>

int runRename(const CommandArgs& args) {
    const QStringList& given = args.positional();
    if (given.size() != 2)
        throw UsageError{QStringLiteral("a directory and a new name are needed")};
    printOut(QDir::toNativeSeparators(
        renameConfiguration(configurationPath(given.at(0)), given.at(1), args.texts())));
    return ExitOk;
}
