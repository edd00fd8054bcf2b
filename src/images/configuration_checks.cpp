/*
 * Checks a project's parameters, then its topic rules, and stops at the first failure. The failure
 * is paired with the main-window step that can correct it. Topic rules are cut to the editor's row
 * count before they are checked.
 */
#include "images/configuration_checks.h"

#include "params/comm_params_file.h"
#include "params/param_checks.h"
#include "topics/topic_checks.h"
#include "workspace/workspace.h"

namespace {

// The topic editor holds this many rules of each list; it neither checks nor keeps more.
TopicTable asTheEditorShowsIt(TopicTable table) {
    // Rules beyond TopicEditorRows are dropped from the copy, so they are neither checked nor able
    // to fail.
    if (table.publish.size() > TopicEditorRows) table.publish.resize(TopicEditorRows);
    if (table.subscribe.size() > TopicEditorRows) table.subscribe.resize(TopicEditorRows);
    return table;
}

} // namespace

std::optional<ConfigurationFailure> configurationCheckFailure(const QString& projectDir,
                                                              const TextTable& texts) {
    const ProjectFiles files = ProjectFiles::of(projectDir);
    // When a parameter check fails, the result is returned at once and MQTT_Set_Topic.xml is never
    // read.
    if (auto failure = paramCheckFailure(LoadCommParams(files.parGen), texts))
        return ConfigurationFailure{FixingStep::Communication, *failure};
    const TopicByteCounts bytes = ReadTopicByteCounts(files.parGen);
    const TopicTable topics = asTheEditorShowsIt(LoadTopicTable(files.mqttSetTopic));
    if (auto failure = topicCheckFailure(topics, bytes, texts))
        return ConfigurationFailure{FixingStep::Topics, *failure};
    return std::nullopt;
}
