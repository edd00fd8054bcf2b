#include "series/series_job.h"

#include "common/app_error.h"
#include "common/atomic_file.h"
#include "common/durable_io.h"
#include "common/file_read.h"
#include "common/text_index.h"
#include "compare/configuration_diff.h"
#include "params/certificates.h"
#include "params/comm_params_file.h"
#include "params/par_gen_file.h"
#include "params/param_checks.h"
#include "params/param_value_text.h"
#include "series/configuration_file_set.h"
#include "series/series_placeholders.h"
#include "texts/error_text.h"
#include "texts/text_table.h"
#include "topics/topic_checks.h"
#include "topics/topic_file.h"
#include "workspace/configuration_lock.h"
#include "workspace/configuration_staging.h"
#include "workspace/configurations.h"
#include "workspace/workspace.h"

#include <QDir>
#include <QFileInfo>

#include <optional>

namespace {

const QString ParGenName = QStringLiteral("ParGen.xml");
const QString TopicFileName = QStringLiteral("MQTT_Set_Topic.xml");
const QString CertificatesName = QStringLiteral("Certificates");

// A row's own failure: the column it lies in (-1: the row as a whole) and what is wrong.
struct RowFailure {
    int column = -1;
    QString what;
};

template <class Rule>
void replaceInRules(QList<Rule>& rules, const QHash<QString, QString>& values) {
    const QList<QString Rule::*> fields = placeholderFields<Rule>();
    for (Rule& rule : rules)
        for (QString Rule::*field : fields)
            if ((rule.*field).contains(QLatin1Char('{')))
                rule.*field = withPlaceholdersReplaced(rule.*field, values);
}

QString canonical(const QString& path) {
    const QString resolved = QFileInfo(path).canonicalFilePath();
    return resolved.isEmpty() ? QDir::cleanPath(QFileInfo(path).absoluteFilePath()) : resolved;
}

} // namespace

// What a row's configuration is to hold.
struct SeriesJob::Target {
    QString dir;
    bool exists = false;
    CommParams params;
    TopicTable topics;
    QByteArray parGen;
    QByteArray topicFile; // empty: no topic file (the template has none)
};

SeriesJob::SeriesJob(const SeriesRequest& request, const TextTable& texts)
    : request_(request), texts_(texts) {
    if (!QFileInfo(request.templateDir).isDir())
        throw AppError::inFile(request.templateDir, TextNotConfigurationFolder);
    intoDir_ = request.intoDir.isEmpty() ? QFileInfo(canonical(request.templateDir)).path()
                                         : request.intoDir;
    if (!QFileInfo(intoDir_).isDir()) throw AppError::inFile(intoDir_, TextNotAFolder);
    sheet_ = readSeriesSheet(request.sheetPath);
    template_ = readSeriesTemplate(request.templateDir);

    // Every placeholder needs its column before any row is made.
    for (const PlaceholderUse& use : placeholderUses(template_))
        if (sheet_.columnOf(use.placeholder) < 0)
            throw AppError(
                SeriesText::MissingColumn,
                {use.placeholder, use.where, QDir::toNativeSeparators(request.sheetPath)});

    const int nameColumn = sheet_.columnOf(SeriesNameColumn);
    for (const SeriesSheetRow& row : std::as_const(sheet_.rows)) {
        const QString key = row.fields.at(nameColumn).toLower();
        if (!firstLineOfName_.contains(key)) firstLineOfName_.insert(key, row.line);
    }
}

SeriesJob::Target SeriesJob::plannedTarget(int rowIndex) const {
    const SeriesSheetRow& row = sheet_.rows.at(rowIndex);
    const int nameColumn = sheet_.columnOf(SeriesNameColumn);
    const QString name = row.fields.at(nameColumn);

    Target target;
    const CreateConfigurationResult nameCheck = checkConfigurationName(intoDir_, name);
    target.dir = QDir(intoDir_).filePath(name);
    if (nameCheck == CreateConfigurationResult::AlreadyExists) {
        const QFileInfo info(target.dir);
        if (!info.isDir())
            throw RowFailure{nameColumn, texts_.text(SeriesText::NotAFolder).arg(name)};
        if (canonical(target.dir) == canonical(template_.dir))
            throw RowFailure{nameColumn, texts_.text(SeriesText::TemplateItself).arg(name)};
        target.exists = true;
    } else if (nameCheck != CreateConfigurationResult::Created) {
        throw RowFailure{nameColumn, refusalMessage(nameCheck, texts_)};
    }
    if (const int first = firstLineOfName_.value(name.toLower()); first != row.line)
        throw RowFailure{nameColumn, texts_.text(SeriesText::NameTwice).arg(name).arg(first)};

    QHash<QString, QString> values;
    for (qsizetype c = 0; c < sheet_.columns.size(); ++c)
        if (!sheet_.columns[c].isEmpty()) values.insert(sheet_.columns[c], row.fields[c]);

    // The template's values with the row's placeholders, then the row's own parameters.
    target.params = template_.params;
    for (int i = 0; i < CommParams::count(); ++i) {
        const QString text = target.params.textAt(i);
        if (!text.contains(QLatin1Char('{'))) continue;
        const QString replaced = withPlaceholdersReplaced(text, values);
        const ParamDef& def = commParamDefs().at(i);
        if (replaced != text && !target.params.setTextAt(i, replaced))
            throw RowFailure{-1, texts_.text(SeriesText::ValueNotTaken)
                                     .arg(def.name, shownParamValue(def.name, replaced),
                                          acceptedParamValues(def))};
    }
    for (qsizetype c = 0; c < sheet_.columns.size(); ++c) {
        const int position = commParamPosition(sheet_.columns[c]);
        if (position < 0) continue;
        const QString& value = row.fields[c];
        const ParamDef& def = commParamDefs().at(position);
        if (const qsizetype at = firstControlCharacter(value); at >= 0)
            throw RowFailure{int(c),
                             texts_.text(SeriesText::ControlCharacter)
                                 .arg(QStringLiteral("U+%1")
                                          .arg(value.at(at).unicode(), 4, 16, QLatin1Char('0'))
                                          .toUpper())
                                 .arg(at + 1)};
        if (!target.params.setTextAt(position, value))
            throw RowFailure{int(c), texts_.text(SeriesText::ValueNotTaken)
                                         .arg(def.name, shownParamValue(def.name, value),
                                              acceptedParamValues(def))};
    }
    if (const std::optional<ParamFailure> failure = firstParamFailure(target.params, texts_))
        throw RowFailure{sheet_.columnOf(failure->element), failure->message};

    target.topics = template_.topics;
    replaceInRules(target.topics.publish, values);
    replaceInRules(target.topics.subscribe, values);
    if (const std::optional<TopicFailure> failure =
            firstTopicFailure(target.topics, topicByteCountsOf(target.params), texts_))
        throw RowFailure{-1, failure->message};

    const ConfigurationFiles files = ConfigurationFiles::of(target.dir);
    target.parGen = commParamsXml(target.params, files.parGen);
    if (template_.hasTopicFile || !target.topics.publish.isEmpty() ||
        !target.topics.subscribe.isEmpty())
        target.topicFile = topicTableXml(target.topics, files.mqttSetTopic);
    return target;
}

SeriesRowResult SeriesJob::runRow(int rowIndex, const UnderLock& underLock) const {
    const SeriesSheetRow& row = sheet_.rows.at(rowIndex);
    SeriesRowResult result;
    result.line = row.line;
    result.name = row.fields.at(sheet_.columnOf(SeriesNameColumn));
    result.dir = QDir(intoDir_).filePath(result.name);
    result.updateAddress = sheet_.value(rowIndex, SeriesUpdateAddressColumn).trimmed();
    try {
        const Target target = plannedTarget(rowIndex);
        if (target.exists)
            applyToExisting(target, result, underLock);
        else
            applyToNew(target, result, underLock);
    } catch (const RowFailure& failure) {
        result.outcome = SeriesOutcome::Failed;
        result.changes.clear();
        if (failure.column >= 0)
            result.reason = texts_.text(SeriesText::AtCell)
                                .arg(row.fieldLines.at(failure.column))
                                .arg(failure.column + 1)
                                .arg(sheet_.columns.at(failure.column), failure.what);
        else
            result.reason = texts_.text(SeriesText::AtLine).arg(row.line).arg(failure.what);
    } catch (const AppError& error) {
        result.outcome = SeriesOutcome::Failed;
        result.changes.clear();
        result.reason = texts_.text(SeriesText::AtLine).arg(row.line).arg(errorText(error, texts_));
    }
    return result;
}

void SeriesJob::applyToNew(const Target& target, SeriesRowResult& result,
                           const UnderLock& underLock) const {
    result.outcome = SeriesOutcome::Created;
    if (request_.dryRun || request_.withChanges)
        result.changes = diffLines(
            compareContents(template_.params, template_.topics, target.params, target.topics));
    if (request_.dryRun) return;
    ConfigurationStaging staging(intoDir_, result.name, texts_, SeriesText::NotMade, result.name);
    staging.write([&] {
        const QDir folder(staging.path());
        DurableIo::narrowFolder(staging.path(), FileAccess::OwnerOnly);
        writeFileAtomically(folder.filePath(ParGenName), target.parGen, FileAccess::OwnerOnly);
        if (!target.topicFile.isEmpty())
            writeFileAtomically(folder.filePath(TopicFileName), target.topicFile);
        if (!template_.certificates.isEmpty()) {
            const QString certificates = folder.filePath(CertificatesName);
            if (!makeOwnerOnlyFolder(certificates))
                DurableIo::makeFolder(certificates, certificates, FileAccess::OwnerOnly);
            for (const FileToWrite& file : template_.certificates)
                writeFileAtomically(QDir(certificates).filePath(file.name), file.data,
                                    FileAccess::OwnerOnly);
        }
        const QString bin = folder.filePath(QStringLiteral("bin"));
        if (!makeOwnerOnlyFolder(bin)) DurableIo::makeFolder(bin, bin, FileAccess::OwnerOnly);
    });
    staging.commit();
    if (!underLock) return;
    const ConfigurationLock lock(target.dir);
    underLock(lock, target.dir);
}

void SeriesJob::applyToExisting(const Target& target, SeriesRowResult& result,
                                const UnderLock& underLock) const {
    // Read, compared and written under the lock: no other writer changes it meanwhile.
    const ConfigurationLock lock(target.dir);
    const auto finish = [&] {
        if (underLock && !request_.dryRun) underLock(lock, target.dir);
    };
    const ConfigurationFiles files = ConfigurationFiles::of(target.dir);
    QList<ConfigurationFile> changed;
    QStringList certificateChanges;

    const std::optional<QByteArray> oldParGen = readFileIfPresent(files.parGen);
    if (oldParGen != target.parGen)
        changed.append({ParGenName, target.parGen, FileAccess::OwnerOnly});
    const std::optional<QByteArray> oldTopics =
        readFileIfPresent(files.mqttSetTopic, MaxTopicFileBytes);
    QByteArray newTopics = target.topicFile;
    if (newTopics.isEmpty() && oldTopics)
        newTopics = topicTableXml(target.topics, files.mqttSetTopic);
    if (!newTopics.isEmpty() && oldTopics != newTopics)
        changed.append({TopicFileName, newTopics, FileAccess::Shared});
    for (const FileToWrite& file : template_.certificates) {
        const std::optional<QByteArray> old = readCertificateFile(files.certificatesDir, file.name);
        if (old == file.data) continue;
        changed.append(
            {CertificatesName + QLatin1Char('/') + file.name, file.data, FileAccess::OwnerOnly});
        certificateChanges.append(
            QStringLiteral("%1/%2: %3")
                .arg(CertificatesName, file.name,
                     old ? QStringLiteral("(differs)") : QStringLiteral("added")));
    }
    if (changed.isEmpty()) {
        result.outcome = SeriesOutcome::Unchanged;
        finish();
        return;
    }
    result.outcome = SeriesOutcome::Updated;

    // The configuration as it is must read: a file this program cannot read is not replaced
    // unseen.
    const CommParams before =
        oldParGen ? parseParGen(*oldParGen, files.parGen).params : CommParams();
    const TopicFile oldTopicFile =
        oldTopics ? parseTopicFile(*oldTopics, files.mqttSetTopic) : TopicFile{};
    if (request_.dryRun || request_.withChanges) {
        result.changes =
            diffLines(compareContents(before, oldTopicFile.table, target.params, target.topics));
        result.changes.append(certificateChanges);
        if (result.changes.isEmpty()) result.changes.append(texts_.text(SeriesText::RewrittenOnly));
    }
    if (request_.dryRun) return;
    writeConfigurationFiles(target.dir, changed);
    finish();
}
