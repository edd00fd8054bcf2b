/*
 * Reads the configuration once and copies its parameters, topic table and row numbers, deriving
 * the byte counts from the parameters.
 */
#include "monitor/monitor_configuration.h"

#include "configuration/configuration_snapshot.h"

MonitorConfiguration loadMonitorConfiguration(const QString& configurationDir) {
    const ConfigurationSnapshot configuration = readConfiguration(configurationDir);
    MonitorConfiguration c;
    c.configurationDir = configurationDir;
    c.params = configuration.parGen.params;
    c.topics = configuration.topics.table;
    c.rows = configuration.topics.rows;
    c.bytes = topicByteCountsOf(c.params);
    return c;
}
