/*
 * Saves the communication parameters in ParGen.xml under the configuration lock after two gates:
 * the parameter checks, then the topic checks of the rules against the byte counts the new values
 * give. saveParameters reads, edits and saves under its own lock; replaceParameters writes the
 * editor's values under the caller's lock. Both end in checkJudgeAndSave, which decides what to
 * report and whether to write.
 */
#include "operations/parameter_save.h"

#include "common/app_error.h"
#include "params/comm_params_file.h"
#include "params/params_to_fill.h"
#include "topics/topic_file.h"
#include "workspace/configuration_lock.h"
#include "workspace/workspace.h"

namespace {

// The rules judged against the counts of `edited`: all of them when `saved` is unknown.
std::optional<TopicFailure> verdictOnRules(const std::optional<CommParams>& saved,
                                           const CommParams& edited, const QString& topicFile,
                                           const TextTable& texts) {
    // With the saved values known, only a change of byte counts calls for a verdict; without them
    // every rule is judged, since nothing shows what they were checked against.
    if (saved) return ruleThatNoLongerFits(*saved, edited, topicFile, texts);
    TopicFile rules;
    try {
        rules = readTopicFile(topicFile);
    } catch (const AppError&) {
        // An unreadable rule file gives no verdict, the same as in ruleThatNoLongerFits.
        return std::nullopt;
    }
    return firstTopicFailure(rules.table, topicByteCountsOf(edited), texts, rules.rows);
}

// The checks, the verdict and the write, under the lock the caller holds.
ParameterSaveOutcome checkJudgeAndSave(const ConfigurationFiles& files,
                                       const std::optional<CommParams>& saved,
                                       const CommParams& edited, RuleVerdictPolicy policy,
                                       const TextTable& texts,
                                       const std::function<void()>& beforeWrite) {
    ParameterSaveOutcome outcome;
    outcome.paramFailure = firstParamFailure(edited, texts);
    if (outcome.paramFailure) {
        // A failed parameter check ends the save here: the rules are not judged and nothing is
        // written.
        outcome.toFill = paramsToFill(edited, texts);
        return outcome;
    }
    outcome.brokenRule = verdictOnRules(saved, edited, files.mqttSetTopic, texts);
    // Any other policy writes despite a broken rule, which is still reported in brokenRule.
    if (outcome.brokenRule && policy == RuleVerdictPolicy::Refuse) return outcome;
    // Runs after every check and just before the write, so a throw from it leaves the file
    // untouched.
    if (beforeWrite) beforeWrite();
    saveCommParams(files.parGen, edited);
    outcome.saved = true;
    return outcome;
}

} // namespace

std::optional<TopicFailure> ruleThatNoLongerFits(const CommParams& saved, const CommParams& edited,
                                                 const QString& topicFile, const TextTable& texts) {
    const TopicByteCounts counts = topicByteCountsOf(edited);
    // Equal counts mean the rules face the same limits they were checked against, so the rule file
    // is not even read.
    if (counts == topicByteCountsOf(saved)) return std::nullopt;
    TopicFile rules;
    try {
        rules = readTopicFile(topicFile);
    } catch (const AppError&) {
        return std::nullopt;
    }
    return firstTopicFailure(rules.table, counts, texts, rules.rows);
}

ParameterSaveOutcome saveParameters(const QString& configurationDir,
                                    const std::function<void(CommParams&)>& change,
                                    RuleVerdictPolicy policy, const TextTable& texts) {
    // Read, changed and written under the lock: a second writer never loses this change.
    const ConfigurationLock lock(configurationDir);
    const ConfigurationFiles files = ConfigurationFiles::of(configurationDir);
    const CommParams saved = loadCommParams(files.parGen);
    CommParams edited = saved;
    // The change works on a copy, so saved still holds the file's values for the verdict.
    change(edited);
    return checkJudgeAndSave(files, saved, edited, policy, texts, {});
}

ParameterSaveOutcome replaceParameters(const ConfigurationLock& /*held*/,
                                       const QString& configurationDir, const CommParams& edited,
                                       RuleVerdictPolicy policy, const TextTable& texts,
                                       const std::function<void()>& beforeWrite) {
    const ConfigurationFiles files = ConfigurationFiles::of(configurationDir);
    std::optional<CommParams> saved;
    try {
        saved = loadCommParams(files.parGen);
    } catch (const AppError&) {
        // Damaged meanwhile by another program: replaced, and every rule judged.
    }
    return checkJudgeAndSave(files, saved, edited, policy, texts, beforeWrite);
}
