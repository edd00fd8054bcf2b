#include "cli/command.h"
#include "common/app_error.h"
#include "texts/text_table.h"
#include "workspace/configurations.h"
#include "workspace/named_path.h"

#include <QDir>
#include <QFileInfo>

namespace {

int runNew(const QStringList& args);

const CommandRegistration registration{{
    QStringLiteral("new"),
    QStringLiteral("new DIR"),
    QStringLiteral("Makes the new, empty configuration DIR as New Configuration does (the same\n"
                   "name rules, the same folders). DIR must not exist yet. Prints the new\n"
                   "directory; set its parameters next."),
    runNew,
}};

const CliCommand& self() {
    for (const CliCommand& c : registeredCommands())
        if (c.name == QLatin1String("new")) return c;
    Q_UNREACHABLE();
}

int runNew(const QStringList& args) {
    if (args.size() != 1)
        return usageError(self(), QStringLiteral("one new configuration directory is needed"));
    TextTable texts;
    texts.loadDefaults();
    // The last name is the configuration's name, checked as typed; it is made beside the
    // folder it names, as New Configuration makes it in PROJECTS.
    const NamedPath target = resolveNamedPath(args.first());
    const QString& parent = target.parent;
    if (target.name.isEmpty())
        throw AppError(refusalMessage(CreateConfigurationResult::EmptyName, texts));
    if (!QFileInfo(parent).isDir())
        throw AppError::inFile(parent, QStringLiteral("no such folder"));
    const CreateConfigurationResult result = createConfiguration(parent, target.name);
    if (result != CreateConfigurationResult::Created) throw AppError(refusalMessage(result, texts));
    printOut(QDir::toNativeSeparators(QDir(parent).filePath(target.name)));
    return ExitOk;
}

} // namespace
