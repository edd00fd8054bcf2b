#pragma once

#include "params/comm_params.h"
#include "topics/topic_checks.h"
#include "topics/topic_table.h"

#include <QString>

// What the monitor and the test-value sender read of a configuration: its parameters (the
// broker connection) and its rules. Every reading of the configuration's files for them
// happens here.
struct MonitorConfiguration {
    QString configurationDir;
    CommParams params;
    TopicTable topics;
    TopicRowNumbers rows;  // each rule's row in the file, as the checks name it
    TopicByteCounts bytes; // the PROFIBUS areas, for the byte map
};

// Reads ParGen.xml and MQTT_Set_Topic.xml of the configuration in configurationDir. Throws
// AppError when either cannot be read.
MonitorConfiguration loadMonitorConfiguration(const QString& configurationDir);
