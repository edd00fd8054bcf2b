#include "cli/command.h"
#include "common/app_error.h"
#include "compare/configuration_diff.h"
#include "workspace/named_path.h"

#include <QDir>
#include <QFileInfo>

namespace {

int runDiff(const QStringList& args);

const CommandRegistration registration{{
    QStringLiteral("diff"),
    QStringLiteral("diff DIR1 DIR2"),
    QStringLiteral("Compares two configurations: the parameters that differ (name, both values)\n"
                   "and the rules added, removed and changed (table, row, field, both values).\n"
                   "Passwords, key passwords and PINs show only \"(differs)\".\n"
                   "Exit status: 0 equal, 1 different, 2 trouble."),
    runDiff,
}};

const CliCommand& self() {
    for (const CliCommand& c : registeredCommands())
        if (c.name == QLatin1String("diff")) return c;
    Q_UNREACHABLE();
}

// Any trouble is status 2 here, so that 1 always means "different".
int runDiff(const QStringList& args) {
    if (args.size() != 2)
        return usageError(self(), QStringLiteral("two configuration directories are needed"));
    for (const QString& dir : args)
        if (!QFileInfo(dir).isDir()) {
            printErr(QStringLiteral("qs40283-cli: %1: no such configuration directory")
                         .arg(QDir::toNativeSeparators(dir)));
            return ExitUsage;
        }
    try {
        const ConfigurationDiff diff =
            compareConfigurations(resolvedPath(args.at(0)), resolvedPath(args.at(1)));
        for (const QString& line : diffLines(diff))
            printOut(line);
        return diff.isEmpty() ? ExitOk : ExitFailure;
    } catch (const AppError& e) {
        printErr(QStringLiteral("qs40283-cli: %1").arg(e.message()));
        return ExitUsage;
    }
}

} // namespace
