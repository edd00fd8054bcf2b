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
    const NamedPath target = newConfigurationTarget(dirs.at(1));
    const QString& parent = target.parent;
    duplicateConfiguration(configurationPath(dirs.at(0)), parent, target.name, args.texts());
    printOut(QDir::toNativeSeparators(QDir(parent).filePath(target.name)));
    return ExitOk;
}
