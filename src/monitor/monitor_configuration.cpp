#include "monitor/monitor_configuration.h"

#include "configuration/configuration_snapshot.h"

MonitorConfiguration loadMonitorConfiguration(const QString& projectDir) {
    const ConfigurationSnapshot configuration = readConfiguration(projectDir);
    MonitorConfiguration c;
    c.projectDir = projectDir;
    c.params = configuration.parGen.params;
    c.topics = configuration.topics.table;
    c.rows = configuration.topics.rows;
    c.bytes = topicByteCountsOf(c.params);
    return c;
}
