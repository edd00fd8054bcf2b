#include "cli/command.h"
#include "manage/configuration_management.h"
#include "texts/text_table.h"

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
    QString target = args.at(1);
    while (target.size() > 1 &&
           (target.endsWith(QLatin1Char('/')) || target.endsWith(QLatin1Char('\\'))))
        target.chop(1);
    const QFileInfo info(target);
    duplicateConfiguration(args.at(0), info.path(), info.fileName(), texts);
    printOut(QDir::toNativeSeparators(QDir(info.path()).filePath(info.fileName())));
    return ExitOk;
}

} // namespace
