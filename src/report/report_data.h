#pragma once

#include "params/comm_params.h"
#include "report/certificate_summary.h"
#include "report/image_checksums.h"
#include "topics/topic_table.h"
#include "workspace/handover_record.h"

#include <QDateTime>
#include <QString>
#include <optional>

// What the live monitor saw of one rule, for a report made while it runs.
struct CommissioningLine {
    QString list; // the rule's table, as the editor names it ("MQTT Publish")
    int row = 0;  // its row in the file
    QString mnemonic;
    QString topic;
    QString value; // the last value as shown, or why it did not read
    QDateTime received;
    qint64 count = 0;
};

struct CommissioningSummary {
    QList<CommissioningLine> seen;
    QList<CommissioningLine> neverSeen; // rules the monitor watched without any message
};

// Everything the hand-over report shows, read from a configuration in one place, so that
// the pages are made from values and never read a file themselves.
struct HandoverReportData {
    QString configurationName; // the folder's name
    CommParams parameters;
    TopicTable topics;
    TopicRowNumbers rows; // each rule's row in the file, as the checks name it
    // The PROFIBUS byte counts (read as the device image reads them), named as the master
    // sees them: the master's outputs are
    // the converter's input area (PROFINET_NB_IN, read by the publish rules), the master's
    // inputs its output area (PROFINET_NB_OUT, written by the subscribe rules).
    int masterOutputBytes = 0;
    int masterInputBytes = 0;
    QList<CertificateSummary> certificates;
    ImageChecksums images;
    // Set when the report is made while the live monitor runs.
    std::optional<CommissioningSummary> commissioning;
    // Customer, site, the device's serial number and firmware, and the last update made from
    // this configuration (Handover.xml).
    HandoverFields fields;
    std::optional<UpdateRecord> lastUpdate;
};

// Reads the configuration in configurationDir. Throws AppError when a configuration file cannot be
// read.
HandoverReportData gatherHandoverReportData(const QString& configurationDir);
