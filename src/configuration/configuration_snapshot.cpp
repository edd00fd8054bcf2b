#include "configuration/configuration_snapshot.h"

// Reads both files into one snapshot, ParGen.xml first; an AppError from either read leaves no
// snapshot.
ConfigurationSnapshot readConfiguration(const QString& dir) {
    ConfigurationSnapshot snapshot;
    snapshot.dir = dir;
    snapshot.files = ConfigurationFiles::of(dir);
    snapshot.parGen = readParGen(snapshot.files.parGen);
    snapshot.topics = readTopicFile(snapshot.files.mqttSetTopic);
    return snapshot;
}
