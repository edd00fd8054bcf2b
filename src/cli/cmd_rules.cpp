/*
 * Handles the rules command for a configuration's topic file. export writes the publish or
 * subscribe list to CSV. import reads a CSV into that list, replacing it or, with --append,
 * extending it. place gives rules positions at the next free bytes. runRules checks each action's
 * argument shape before it resolves the directory. import and place change the table through
 * saveRules, whose callback receives the table, its file row numbers and the byte counts read
 * under the lock; export only reads.
 */
#include "cli/command.h"
#include "cli/command_args.h"
#include "cli/commands.h"
#include "common/app_error.h"
#include "common/atomic_file.h"
#include "common/text_index.h"
#include "operations/rule_save.h"
#include "params/par_gen_file.h"
#include "texts/text_table.h"
#include "topics/rule_csv.h"
#include "topics/rule_placement.h"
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
    // Empty rules are skipped, so the count matches what a save keeps.
    const auto count = [](const auto& rules) {
        qsizetype n = 0;
        for (const auto& rule : rules)
            if (!isEmptyRule(rule)) ++n;
        return n;
    };
    return list == RuleList::Publish ? count(table.publish) : count(table.subscribe);
}

int exportRules(const ConfigurationFiles& files, RuleList list, const QString& csvPath,
                const TextTable& texts) {
    const TopicTable table = readTopicFile(files.mqttSetTopic).table;
    writeFileAtomically(csvPath, rulesCsv(table, list));
    // The count is the non-empty rules in the table read, not the lines in the CSV.
    printOut(texts.text(TextRulesWrittenTo)
                 .arg(ruleCount(table, list))
                 .arg(listName(list), QDir::toNativeSeparators(csvPath)));
    return ExitOk;
}

int importRules(const QString& dir, const ConfigurationFiles& files, RuleList list,
                const QString& csvPath, bool append, const TextTable& texts) {
    const QByteArray csv = readWholeFile(csvPath, MaxRuleCsvBytes);
    // Read, extended and written under the lock: two imports at once lose no rule.
    const RuleSaveOutcome saved = saveRules(
        dir,
        [&](TopicTable& rules, const TopicRowNumbers&, const TopicByteCounts& bytes) {
            // The callback replaces the table with the imported one. The CSV path goes in native
            // form for the messages it may raise.
            rules = importRulesCsv(rules, list, csv, append, bytes, texts,
                                   QDir::toNativeSeparators(csvPath));
        },
        {}, texts);
    // The import checks every rule it takes; a failure here is one of the rules it kept.
    if (saved.failure) throw AppError::inFile(files.mqttSetTopic, saved.failure->message);
    // The printed count comes from the saved table, so with --append it includes the rules already
    // there.
    const TopicTable& imported = saved.after;
    printOut(texts.text(TextRulesIn)
                 .arg(ruleCount(imported, list))
                 .arg(listName(list), QDir::toNativeSeparators(files.mqttSetTopic)));
    return ExitOk;
}

// "A-B" or "A": the first and last row, 1 or more.
std::pair<int, int> rowRange(const QString& text) {
    // "3-7" gives (3, 7) and "5" gives (5, 5). "0", "7-3", "1-2-3" or a part that is not a number
    // is a usage error. Spaces around the numbers are trimmed.
    const QStringList parts = text.split(u'-');
    bool firstOk = false;
    bool lastOk = true;
    const int first = parts.value(0).trimmed().toInt(&firstOk);
    const int last = parts.size() == 2 ? parts.value(1).trimmed().toInt(&lastOk) : first;
    if (parts.size() > 2 || !firstOk || !lastOk || first < 1 || last < first)
        throw UsageError{QStringLiteral("--rows needs A-B, two row numbers from 1, A at most B")};
    return {first, last};
}

// NoRoom, and any value not listed, maps to the no-room text.
int refusalEntry(PlacementRefusal refusal) {
    switch (refusal) {
    case PlacementRefusal::NoSize:
        return TextPlaceDimension;
    case PlacementRefusal::BitFields:
        return TextPlaceBitFields;
    case PlacementRefusal::NoRoom:
        break;
    }
    return TextPlaceNoRoom;
}

// Each rule of the rows (all, without --rows) at the next free bytes, in row order.
int placeRules(const QString& dir, const ConfigurationFiles& files, RuleList list,
               const std::optional<std::pair<int, int>>& range, const TextTable& texts) {
    const bool publish = list == RuleList::Publish;
    const TopicList topicList = publish ? TopicList::Publish : TopicList::Subscribe;
    QList<int> fileRows;
    QList<PlacedRule> placement;
    // fileRows is filled inside the save callback. A rule without a recorded row reads as its
    // index plus one.
    const auto rowOf = [&](int rule) { return fileRows.value(rule, rule + 1); };
    // What could be placed is saved, even when some rule found no room.
    const RuleSaveRequest request{RuleSaveWhen::Changed, RuleVerdictPolicy::SaveAnyway};
    const auto place = [&](TopicTable& table, const TopicRowNumbers& rows,
                           const TopicByteCounts& bytes) {
        fileRows = publish ? rows.publish : rows.subscribe;
        const qsizetype count = publish ? table.publish.size() : table.subscribe.size();
        QList<int> rules;
        // Rules are chosen by their file row, not their index, so --rows matches the numbers the
        // user sees.
        for (int rule = 0; rule < count; ++rule)
            if (!range || (rowOf(rule) >= range->first && rowOf(rule) <= range->second))
                rules.append(rule);
        // An empty selection is refused with the list named, for example --rows 50-60 on a list of
        // 10 rules.
        if (rules.isEmpty())
            throw AppError::inFile(files.mqttSetTopic, TextNoRuleInRows, {listName(list)});
        placement = placeRules(table, topicList, rules, bytes);
        // The placement is computed first and then applied to the table that saveRules writes.
        applyPlacement(table, topicList, placement);
    };
    saveRules(dir, place, request, texts);
    bool allPlaced = true;
    // A single refused rule makes the exit a failure, though the rules that were placed are still
    // reported.
    for (const PlacedRule& placed : placement)
        allPlaced = allPlaced && placed.placed();
    for (const PlacedRule& placed : placement) {
        if (placed.placed())
            printOut(texts.text(TextRowPlacedAt)
                         .arg(listName(list))
                         .arg(rowOf(placed.rule))
                         .arg(placed.position));
        else
            printErr(texts.text(TextRowNotPlaced)
                         .arg(listName(list))
                         .arg(rowOf(placed.rule))
                         .arg(texts.text(refusalEntry(placed.refusal))));
    }
    return allPlaced ? ExitOk : ExitFailure;
}

} // namespace

int runRules(const CommandArgs& args) {
    const QStringList& given = args.positional();
    const bool append = args.has("--append");
    const QString action = given.value(0);
    // place takes three arguments and owns --rows. export and import take four and reject --rows.
    if (action == QLatin1String("place")) {
        if (given.size() != 3) throw UsageError{QStringLiteral("place needs DIR and a list")};
        if (append) throw UsageError{QStringLiteral("--append belongs to import")};
        RuleList list = RuleList::Publish;
        if (given[2] == QLatin1String("subscribe"))
            list = RuleList::Subscribe;
        else if (given[2] != QLatin1String("publish"))
            throw UsageError{
                QStringLiteral("\"%1\" is neither publish nor subscribe").arg(given[2])};
        std::optional<std::pair<int, int>> range;
        if (args.has("--rows")) range = rowRange(args.value("--rows"));
        const QString dir = existingConfigurationDir(given[1]);
        return placeRules(dir, ConfigurationFiles::of(dir), list, range, args.texts());
    }
    if (args.has("--rows")) throw UsageError{QStringLiteral("--rows belongs to place")};
    if (given.size() != 4) throw UsageError{QStringLiteral("four arguments are needed")};
    if (action != QLatin1String("export") && action != QLatin1String("import"))
        throw UsageError{QStringLiteral("\"%1\" is neither export, import nor place").arg(action)};
    if (append && action == QLatin1String("export"))
        throw UsageError{QStringLiteral("--append belongs to import")};
    // Each branch below either assigns list or throws, so it is never read unset.
    RuleList list;
    if (given[2] == QLatin1String("publish"))
        list = RuleList::Publish;
    else if (given[2] == QLatin1String("subscribe"))
        list = RuleList::Subscribe;
    else
        throw UsageError{QStringLiteral("\"%1\" is neither publish nor subscribe").arg(given[2])};

    const QString dir = existingConfigurationDir(given[1]);
    const ConfigurationFiles files = ConfigurationFiles::of(dir);
    // An export target goes through resolvedTarget, while an import source goes through
    // resolvedPath.
    if (action == QLatin1String("export"))
        return exportRules(files, list, resolvedTarget(given[3]), args.texts());
    return importRules(dir, files, list, resolvedPath(given[3]), append, args.texts());
}
