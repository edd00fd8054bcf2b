/*
 * Builds the hand-over report's data from one configuration read plus the hand-over record, so
 * that later pages work only on these values.
 */
#include "report/report_data.h"

#include "configuration/configuration_snapshot.h"
#include "topics/topic_checks.h"

#include <QDir>
#include <QFileInfo>

HandoverReportData gatherHandoverReportData(const QString& configurationDir) {
    // One read of the configuration for every page.
    const ConfigurationSnapshot configuration = readConfiguration(configurationDir);
    HandoverReportData data;
    // cleanPath drops a trailing slash first, so "cfg/site1/" still yields "site1" and not an
    // empty name.
    data.configurationName = QFileInfo(QDir::cleanPath(configurationDir)).fileName();
    data.parameters = configuration.parGen.params;
    data.topics = configuration.topics.table;
    data.rows = configuration.topics.rows;
    const TopicByteCounts counts = topicByteCountsOf(data.parameters);
    // Crossed: the converter's input bytes are the master's outputs, and its output bytes are the
    // master's inputs.
    data.masterOutputBytes = counts.inputBytes;
    data.masterInputBytes = counts.outputBytes;
    data.certificates = summarizeCertificates(configuration.files.certificatesDir);
    data.images = currentImageChecksums(configuration);
    const HandoverRecord record = readHandoverRecord(configurationDir);
    data.fields = record.fields;
    data.lastUpdate = record.lastUpdate();
    return data;
}
