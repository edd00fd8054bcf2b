/*
 * Copies the configuration named by the first argument into a new configuration whose folder and
 * name come from the second argument, then prints where the copy was made.
 */
#include "cli/command.h"
#include "cli/command_args.h"
#include "cli/commands.h"
#include "manage/configuration_management.h"
#include "texts/text_table.h"
#include "workspace/named_path.h"

#include <QDir>

int runDuplicate(const CommandArgs& args) {
    const QStringList& dirs = args.positional();
    if (dirs.size() != 2)
        throw UsageError{QStringLiteral("a source and a target directory are needed")};
    // The target's last name is the new configuration's name, checked as typed.
    const QString source = configurationPath(dirs.at(0));
    // Splits the target into a parent folder and a last name; that last name becomes the new
    // configuration's name.
    const NamedPath target = newConfigurationTarget(dirs.at(1), dirs.at(0));
    const QString& parent = target.parent;
    duplicateConfiguration(source, parent, target.name, args.texts());
    // The printed path is the parent joined with the new name, in native separators.
    printOut(QDir::toNativeSeparators(QDir(parent).filePath(target.name)));
    return ExitOk;
}
