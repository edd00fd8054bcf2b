#include "monitor/monitor_configuration.h"

#include "params/comm_params_file.h"
#include "params/param_names.h"
#include "workspace/workspace.h"

MonitorConfiguration loadMonitorConfiguration(const QString& projectDir) {
    const ProjectFiles files = ProjectFiles::of(projectDir);
    MonitorConfiguration c;
    c.projectDir = projectDir;
    c.params = LoadCommParams(files.parGen);
    c.topics = LoadTopicTable(files.mqttSetTopic);
    c.bytes = topicByteCountsOf(c.params.value(ParamName::PROFINET_NB_IN),
                                c.params.value(ParamName::PROFINET_NB_OUT));
    return c;
}
