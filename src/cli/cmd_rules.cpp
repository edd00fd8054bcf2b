#include "cli/command.h"
#include "common/atomic_file.h"
#include "common/configuration_lock.h"
#include "params/par_gen_file.h"
#include "texts/text_table.h"
#include "topics/rule_csv.h"
#include "topics/topic_checks.h"
#include "topics/topic_file.h"
#include "workspace/named_path.h"
#include "workspace/workspace.h"

#include <QDir>
#include <QFileInfo>

namespace {

int runRules(const QStringList& args);

const CommandRegistration registration{{
    QStringLiteral("rules"),
    QStringLiteral("rules export|import DIR publish|subscribe FILE [--append]"),
    QStringLiteral("Writes the publish or subscribe rules of the configuration in DIR to a CSV\n"
                   "file (UTF-8, comma separated, a header row of attribute names), or replaces\n"
                   "them by the rules of such a file (comma or semicolon separated; --append adds\n"
                   "them after the rules there are). An import is saved only when every rule\n"
                   "passes the topic checks; otherwise the message names the CSV line and column."),
    runRules,
}};

const CliCommand& self() {
    for (const CliCommand& c : registeredCommands())
        if (c.name == QLatin1String("rules")) return c;
    Q_UNREACHABLE();
}

QString listName(RuleList list) {
    return list == RuleList::Publish ? QStringLiteral("publish") : QStringLiteral("subscribe");
}

// The rules a table holds (empty rules are never saved).
qsizetype ruleCount(const TopicTable& table, RuleList list) {
    const auto count = [](const auto& rules) {
        qsizetype n = 0;
        for (const auto& rule : rules)
            if (!isEmptyRule(rule)) ++n;
        return n;
    };
    return list == RuleList::Publish ? count(table.publish) : count(table.subscribe);
}

int exportRules(const ProjectFiles& files, RuleList list, const QString& csvPath) {
    const TopicTable table = readTopicFile(files.mqttSetTopic).table;
    writeFileAtomically(csvPath, rulesCsv(table, list));
    printOut(QStringLiteral("%1 %2 rules written to %3")
                 .arg(ruleCount(table, list))
                 .arg(listName(list), QDir::toNativeSeparators(csvPath)));
    return ExitOk;
}

int importRules(const QString& dir, const ProjectFiles& files, RuleList list,
                const QString& csvPath, bool append) {
    const QByteArray csv = readWholeFile(csvPath, MaxRuleCsvBytes);
    TextTable texts;
    texts.loadDefaults();
    // Read, extended and written under the lock: two imports at once lose no rule.
    const ConfigurationLock lock(dir);
    const TopicTable current = readTopicFile(files.mqttSetTopic).table;
    const TopicTable imported = importRulesCsv(current, list, csv, append,
                                               topicByteCountsOf(readParGen(files.parGen).params),
                                               texts, QDir::toNativeSeparators(csvPath));
    saveTopicTable(imported, files.mqttSetTopic);
    printOut(QStringLiteral("%1 %2 rules in %3")
                 .arg(ruleCount(imported, list))
                 .arg(listName(list), QDir::toNativeSeparators(files.mqttSetTopic)));
    return ExitOk;
}

int runRules(const QStringList& given) {
    QStringList args = given;
    const bool append = args.removeAll(QStringLiteral("--append")) > 0;
    for (const QString& arg : args)
        if (arg.startsWith(QLatin1String("--")))
            return usageError(self(), QStringLiteral("unknown option \"%1\"").arg(arg));
    if (args.size() != 4) return usageError(self(), QStringLiteral("four arguments are needed"));
    const QString action = args[0];
    if (action != QLatin1String("export") && action != QLatin1String("import"))
        return usageError(self(),
                          QStringLiteral("\"%1\" is neither export nor import").arg(action));
    if (append && action == QLatin1String("export"))
        return usageError(self(), QStringLiteral("--append belongs to import"));
    RuleList list;
    if (args[2] == QLatin1String("publish"))
        list = RuleList::Publish;
    else if (args[2] == QLatin1String("subscribe"))
        list = RuleList::Subscribe;
    else
        return usageError(self(),
                          QStringLiteral("\"%1\" is neither publish nor subscribe").arg(args[2]));

    const QString dir = resolvedPath(args[1]);
    if (!QFileInfo(dir).isDir()) {
        printErr(QStringLiteral("qs40283-cli: %1: no such configuration directory")
                     .arg(QDir::toNativeSeparators(dir)));
        return ExitFailure;
    }
    const ProjectFiles files = ProjectFiles::of(dir);
    if (action == QLatin1String("export")) return exportRules(files, list, resolvedTarget(args[3]));
    return importRules(dir, files, list, resolvedPath(args[3]), append);
}

} // namespace
