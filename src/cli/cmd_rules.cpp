#include "cli/command.h"
#include "cli/command_args.h"
#include "cli/commands.h"
#include "common/atomic_file.h"
#include "params/par_gen_file.h"
#include "texts/text_table.h"
#include "topics/rule_csv.h"
#include "topics/topic_checks.h"
#include "topics/topic_file.h"
#include "workspace/configuration_lock.h"
#include "workspace/named_path.h"
#include "workspace/workspace.h"

#include <QDir>

namespace {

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
                const QString& csvPath, bool append, const TextTable& texts) {
    const QByteArray csv = readWholeFile(csvPath, MaxRuleCsvBytes);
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

} // namespace

int runRules(const CommandArgs& args) {
    const QStringList& given = args.positional();
    const bool append = args.has("--append");
    if (given.size() != 4) throw UsageError{QStringLiteral("four arguments are needed")};
    const QString action = given[0];
    if (action != QLatin1String("export") && action != QLatin1String("import"))
        throw UsageError{QStringLiteral("\"%1\" is neither export nor import").arg(action)};
    if (append && action == QLatin1String("export"))
        throw UsageError{QStringLiteral("--append belongs to import")};
    RuleList list;
    if (given[2] == QLatin1String("publish"))
        list = RuleList::Publish;
    else if (given[2] == QLatin1String("subscribe"))
        list = RuleList::Subscribe;
    else
        throw UsageError{QStringLiteral("\"%1\" is neither publish nor subscribe").arg(given[2])};

    const QString dir = configurationDir(given[1]);
    const ProjectFiles files = ProjectFiles::of(dir);
    if (action == QLatin1String("export"))
        return exportRules(files, list, resolvedTarget(given[3]));
    return importRules(dir, files, list, resolvedPath(given[3]), append, args.texts());
}
