#include "monitor/monitor_configuration.h"

#include "params/comm_params_file.h"
#include "workspace/workspace.h"

MonitorConfiguration loadMonitorConfiguration(const QString& projectDir) {
    const ProjectFiles files = ProjectFiles::of(projectDir);
    MonitorConfiguration c;
    c.projectDir = projectDir;
    c.params = LoadCommParams(files.parGen);
    c.topics = LoadTopicTable(files.mqttSetTopic);
    return c;
}
