#include "cli/command.h"
#include "manage/configuration_management.h"
#include "texts/text_table.h"
#include "workspace/named_path.h"

#include <QDir>

namespace {

int runRename(const QStringList& args);

const CommandRegistration registration{{
    QStringLiteral("rename"),
    QStringLiteral("rename DIR NEWNAME"),
    QStringLiteral("Renames the configuration in DIR to NEWNAME beside it; the name obeys the\n"
                   "rules of New Configuration. Prints the new directory."),
    runRename,
}};

const CliCommand& self() {
    for (const CliCommand& c : registeredCommands())
        if (c.name == QLatin1String("rename")) return c;
    Q_UNREACHABLE();
}

int runRename(const QStringList& args) {
    if (args.size() != 2)
        return usageError(self(), QStringLiteral("a directory and a new name are needed"));
    TextTable texts;
    texts.loadDefaults();
    printOut(
        QDir::toNativeSeparators(renameConfiguration(resolvedPath(args.at(0)), args.at(1), texts)));
    return ExitOk;
}

} // namespace
