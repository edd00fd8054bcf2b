/*
 * Prints a configuration's communication parameters as name=value lines. The first argument is the
 * directory. Any further names limit the output to those parameters, printed in definition order
 * rather than the order typed. Every name is checked before the directory is resolved.
 */
#include "cli/command.h"
#include "cli/command_args.h"
#include "cli/commands.h"
#include "params/comm_params_file.h"
#include "workspace/workspace.h"

#include <QSet>

int runGet(const CommandArgs& args) {
    const QStringList& given = args.positional();
    if (given.isEmpty()) throw UsageError{QStringLiteral("the configuration directory is missing")};
    // These are positions in the definition list, so a name given twice prints once.
    QSet<int> wanted;
    for (const QString& name : given.mid(1)) {
        const int position = commParamPosition(name);
        if (position < 0) throw UsageError{QStringLiteral("unknown parameter \"%1\"").arg(name)};
        wanted.insert(position);
    }
    const QString dir = existingConfigurationDir(given.first());
    const CommParams params = loadCommParams(ConfigurationFiles::of(dir).parGen);
    const QList<ParamDef>& defs = commParamDefs();
    for (int i = 0; i < defs.size(); ++i)
        if (wanted.isEmpty() || wanted.contains(i))
            printOut(defs[i].name + u'=' + escapedOneLine(params.textAt(i)));
    return ExitOk;
}
