#include "operations/parameter_save.h"

#include "common/app_error.h"
#include "params/comm_params_file.h"
#include "params/param_checks.h"
#include "params/params_to_fill.h"
#include "topics/topic_file.h"
#include "workspace/configuration_lock.h"
#include "workspace/workspace.h"

std::optional<TopicFailure> ruleThatNoLongerFits(const CommParams& saved, const CommParams& edited,
                                                 const QString& topicFile, const TextTable& texts) {
    const TopicByteCounts counts = topicByteCountsOf(edited);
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
    change(edited);
    ParameterSaveOutcome outcome;
    outcome.paramFailure = paramCheckFailure(edited, texts);
    if (outcome.paramFailure) {
        outcome.toFill = paramsToFill(edited, texts);
        return outcome;
    }
    outcome.brokenRule = ruleThatNoLongerFits(saved, edited, files.mqttSetTopic, texts);
    if (outcome.brokenRule && policy == RuleVerdictPolicy::Refuse) return outcome;
    saveCommParams(files.parGen, edited);
    outcome.saved = true;
    return outcome;
}
