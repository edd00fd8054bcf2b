/*
 * Runs the two kinds of check in order and maps the first failure to the step of the main window
 * that corrects it.
 */
#include "configuration/configuration_checks.h"

#include "params/param_checks.h"
#include "topics/topic_checks.h"

std::optional<ConfigurationFailure> configurationCheckFailure(const ConfigurationSnapshot& snapshot,
                                                              const TextTable& texts) {
    const CommParams& params = snapshot.parGen.params;
    if (auto failure = paramCheckFailure(params, texts))
        return ConfigurationFailure{FixingStep::Communication, *failure};
    // Reached only when the parameters pass; the topic rules are then measured against the byte
    // counts those parameters set.
    if (auto failure = firstTopicFailure(snapshot.topics.table, topicByteCountsOf(params), texts,
                                         snapshot.topics.rows))
        return ConfigurationFailure{FixingStep::Topics, failure->message};
    return std::nullopt;
}
