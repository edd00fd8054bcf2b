#include "report/report_data.h"

#include "params/comm_params_file.h"
#include "params/param_names.h"
#include "topics/topic_checks.h"
#include "workspace/workspace.h"

#include <QDir>
#include <QFileInfo>

HandoverReportData gatherHandoverReportData(const QString& projectDir) {
    const ProjectFiles files = ProjectFiles::of(projectDir);
    HandoverReportData data;
    data.configurationName = QFileInfo(QDir::cleanPath(projectDir)).fileName();
    data.parameters = LoadCommParams(files.parGen);
    data.topics = LoadTopicTable(files.mqttSetTopic);
    const TopicByteCounts counts =
        topicByteCountsOf(data.parameters.text(QString::fromLatin1(ParamName::PROFINET_NB_IN)),
                          data.parameters.text(QString::fromLatin1(ParamName::PROFINET_NB_OUT)));
    data.masterOutputBytes = counts.Byte_IN;
    data.masterInputBytes = counts.Byte_OUT;
    data.certificates = summarizeCertificates(files.certificatesDir);
    data.images = currentImageChecksums(projectDir);
    return data;
}
