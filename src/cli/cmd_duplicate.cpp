#include "cli/command.h"
#include "manage/configuration_management.h"
#include "texts/text_table.h"
#include "workspace/named_path.h"

#include <QDir>
#include <QFileInfo>

namespace {

int runDuplicate(const QStringList& args);

const CommandRegistration registration{{
    QStringLiteral("duplicate"),
    QStringLiteral("duplicate SRC DST"),
    QStringLiteral("Copies the configuration in SRC to the new directory DST (certificates\n"
                   "included, compiled images left out). DST's last name obeys the rules of\n"
                   "New Configuration and must not exist yet."),
    runDuplicate,
}};

const CliCommand& self() {
    for (const CliCommand& c : registeredCommands())
        if (c.name == QLatin1String("duplicate")) return c;
    Q_UNREACHABLE();
}

int runDuplicate(const QStringList& args) {
    if (args.size() != 2)
        return usageError(self(), QStringLiteral("a source and a target directory are needed"));
    TextTable texts;
    texts.loadDefaults();
    // The target's last name is the new configuration's name, checked as typed.
    const NamedPath target = resolveNamedPath(args.at(1));
    const QString& parent = target.parent;
    duplicateConfiguration(resolvedPath(args.at(0)), parent, target.name, texts);
    printOut(QDir::toNativeSeparators(QDir(parent).filePath(target.name)));
    return ExitOk;
}

} // namespace
