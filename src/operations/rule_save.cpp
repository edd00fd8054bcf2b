/*
 * Builds the new rules from MQTT_Set_Topic.xml, checks them against the byte counts from
 * ParGen.xml and writes them, all under the configuration lock that the caller takes or holds. The
 * saveRules forms read the file and apply a change; replaceRules starts from the editor's table
 * without reading the file; all of them end in checkAndWrite.
 */
#include "operations/rule_save.h"

#include "params/par_gen_file.h"
#include "workspace/configuration_lock.h"
#include "workspace/workspace.h"

namespace {

// The rules of outcome.after checked against the byte counts, then written as asked.
void checkAndWrite(const ConfigurationFiles& files, const TopicByteCounts& bytes,
                   RuleSaveRequest request, const TextTable& texts, RuleSaveOutcome& outcome) {
    outcome.failure =
        firstTopicFailure(outcome.after, bytes, texts, consecutiveRows(outcome.after));
    if (outcome.failure && request.policy == RuleVerdictPolicy::Refuse) return;
    // Overlaps are looked for only once the rules pass or the policy lets a failure through.
    outcome.ruleOverlaps = ruleOverlaps(outcome.after, bytes);
    // With Changed, rules equal to those of a file that was present are not written again; when
    // the file was absent they are always written.
    if (request.when == RuleSaveWhen::Changed && outcome.before.present &&
        outcome.after == outcome.before.table)
        return;
    saveTopicTable(outcome.after, files.mqttSetTopic);
    outcome.written = true;
}

TopicByteCounts byteCountsOf(const ConfigurationFiles& files) {
    return topicByteCountsOf(readParGen(files.parGen).params);
}

} // namespace

RuleSaveOutcome saveRules(const QString& configurationDir, const RuleChange& change,
                          RuleSaveRequest request, const TextTable& texts) {
    const ConfigurationLock lock(configurationDir);
    return saveRules(lock, configurationDir, change, request, texts);
}

RuleSaveOutcome saveRules(const ConfigurationLock& /*held*/, const QString& configurationDir,
                          const RuleChange& change, RuleSaveRequest request,
                          const TextTable& texts) {
    const ConfigurationFiles files = ConfigurationFiles::of(configurationDir);
    RuleSaveOutcome outcome;
    outcome.before = readTopicFile(files.mqttSetTopic);
    // The change gets a copy of the file's table, so before keeps the rules as read for the
    // comparison in checkAndWrite.
    outcome.after = outcome.before.table;
    const TopicByteCounts bytes = byteCountsOf(files);
    change(outcome.after, outcome.before.rows, bytes);
    checkAndWrite(files, bytes, request, texts, outcome);
    return outcome;
}

RuleSaveOutcome replaceRules(const ConfigurationLock& /*held*/, const QString& configurationDir,
                             const TopicTable& rules, const TextTable& texts) {
    const ConfigurationFiles files = ConfigurationFiles::of(configurationDir);
    RuleSaveOutcome outcome;
    outcome.after = rules;
    // The default request applies here: always written, and refused on a failed check.
    checkAndWrite(files, byteCountsOf(files), {}, texts, outcome);
    return outcome;
}
