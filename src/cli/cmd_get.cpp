#include "cli/command.h"
#include "params/comm_params_file.h"
#include "workspace/workspace.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

namespace {

int runGet(const QStringList& args);

const CommandRegistration registration{{
    QStringLiteral("get"),
    QStringLiteral("get DIR [NAME...]"),
    QStringLiteral(
        "Prints NAME=VALUE for every communication parameter of the configuration\n"
        "in DIR, or for the named ones, in file order, as the next save would write them."),
    runGet,
}};

const CliCommand& self() {
    for (const CliCommand& c : registeredCommands())
        if (c.name == QLatin1String("get")) return c;
    Q_UNREACHABLE();
}

int runGet(const QStringList& args) {
    if (args.isEmpty())
        return usageError(self(), QStringLiteral("the configuration directory is missing"));
    const QString dir = args.first();
    QSet<int> wanted;
    for (const QString& name : args.mid(1)) {
        const int position = commParamPosition(name);
        if (position < 0)
            return usageError(self(), QStringLiteral("unknown parameter \"%1\"").arg(name));
        wanted.insert(position);
    }
    if (!QFileInfo(dir).isDir()) {
        printErr(QStringLiteral("qs40283-cli: %1: no such configuration directory")
                     .arg(QDir::toNativeSeparators(dir)));
        return ExitFailure;
    }
    const CommParams params = LoadCommParams(ProjectFiles::of(dir).parGen);
    const QList<ParamDef>& defs = commParamDefs();
    for (int i = 0; i < defs.size(); ++i)
        if (wanted.isEmpty() || wanted.contains(i))
            printOut(defs[i].name + u'=' + params.textAt(i));
    return ExitOk;
}

} // namespace
