#include "cli/command.h"
#include "params/comm_params_file.h"
#include "workspace/named_path.h"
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
        "in DIR, or for the named ones, in file order, as the next save would write them.\n"
        "One line each: a backslash is printed as \\\\, a line break as \\n, a tab as \\t and\n"
        "any other control character as \\xHH."),
    runGet,
}};

const CliCommand& self() {
    for (const CliCommand& c : registeredCommands())
        if (c.name == QLatin1String("get")) return c;
    Q_UNREACHABLE();
}

// A value on one line that reads back unambiguously (a value in a hand-edited file may hold
// line breaks).
QString oneLine(const QString& value) {
    QString out;
    for (QChar c : value) {
        if (c == u'\\')
            out += QStringLiteral("\\\\");
        else if (c == u'\n')
            out += QStringLiteral("\\n");
        else if (c == u'\t')
            out += QStringLiteral("\\t");
        else if (c.category() == QChar::Other_Control)
            out += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return out;
}

int runGet(const QStringList& args) {
    if (args.isEmpty())
        return usageError(self(), QStringLiteral("the configuration directory is missing"));
    const QString dir = resolvedPath(args.first());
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
    const CommParams params = loadCommParams(ProjectFiles::of(dir).parGen);
    const QList<ParamDef>& defs = commParamDefs();
    for (int i = 0; i < defs.size(); ++i)
        if (wanted.isEmpty() || wanted.contains(i))
            printOut(defs[i].name + u'=' + oneLine(params.textAt(i)));
    return ExitOk;
}

} // namespace
