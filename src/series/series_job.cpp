/*
 * Builds and applies one configuration per row of a series spreadsheet, based on a template
 * configuration. The constructor reads the sheet and template and refuses missing placeholder
 * columns and near-miss column names. It records each name's first line, then checkAcrossRows
 * refuses rows that share a client identifier on one broker and notes shared IP and PROFIBUS
 * addresses. For each row, runRow calls plannedTarget, which checks the row and builds its
 * parameters, rules and file bytes, and then applyToNew or applyToExisting. Any RowFailure or
 * AppError becomes a Failed result located at a cell or line. A dry run computes outcomes and
 * changes but writes nothing.
 */
#include "series/series_job.h"

#include "common/app_error.h"
#include "common/atomic_file.h"
#include "common/durable_io.h"
#include "common/file_read.h"
#include "common/ipv4.h"
#include "common/text_index.h"
#include "compare/configuration_diff.h"
#include "params/certificates.h"
#include "params/comm_params_file.h"
#include "params/par_gen_file.h"
#include "params/param_checks.h"
#include "params/param_names.h"
#include "params/param_value_text.h"
#include "series/configuration_file_set.h"
#include "series/series_placeholders.h"
#include "texts/error_text.h"
#include "texts/text_table.h"
#include "topics/topic_checks.h"
#include "topics/topic_columns.h"
#include "topics/topic_file.h"
#include "workspace/configuration_lock.h"
#include "workspace/configuration_staging.h"
#include "workspace/configurations.h"
#include "workspace/workspace.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <optional>

namespace {

const QString ParGenName = QStringLiteral("ParGen.xml");
const QString TopicFileName = QStringLiteral("MQTT_Set_Topic.xml");
const QString CertificatesName = QStringLiteral("Certificates");

// A row's own failure: the column it lies in (-1: the row as a whole) and what is wrong.
struct RowFailure {
    // -1 makes runRow report the failure at the row's line instead of at a cell.
    int column = -1;
    QString what;
};

// "U+000A at position 3": the control character a value holds, as `set` names it.
QString controlCharacterText(const QString& value, qsizetype at, const TextTable& texts) {
    // Gives the code unit in four upper-case hex digits and a 1-based position: a line feed as the
    // third character yields U+000A and 3.
    return texts.text(SeriesText::ControlCharacter)
        .arg(QStringLiteral("U+%1").arg(value.at(at).unicode(), 4, 16, QLatin1Char('0')).toUpper())
        .arg(at + 1);
}

// The placeholders of the rules filled in, each field within the bound of every other writer
// and all of them together within the bound of the rules file, so that a long cell in many
// rules is refused before its file is built (the memory a row takes stays bounded).
template <class Rule>
void replaceInRules(const QString& table, QList<Rule>& rules,
                    const QList<RuleField<Rule>>& ruleFields, const QHash<QString, QString>& values,
                    qint64& total, const TextTable& texts) {
    // Only fields listed by placeholderFields that contain '{' are filled, and only those are held
    // to MaxSeriesFieldChars. Every field, filled or not, counts toward total, which plannedTarget
    // shares across the publish and subscribe tables. Example: a topic "{Site}/state" with Site
    // "A1" becomes "A1/state" and adds 8 to total.
    for (qsizetype row = 0; row < rules.size(); ++row)
        for (const RuleField<Rule>& field : ruleFields) {
            QString& text = rules[row].*field.member;
            if (placeholderFields<Rule>().contains(field.member) &&
                text.contains(QLatin1Char('{'))) {
                text = withPlaceholdersReplaced(text, values);
                if (text.size() > MaxSeriesFieldChars)
                    throw RowFailure{-1, texts.text(TextSeriesRuleFieldTooLong)
                                             .arg(table)
                                             .arg(row + 1)
                                             .arg(QLatin1String(field.attribute))
                                             .arg(MaxSeriesFieldChars)};
            }
            total += text.size();
            if (total > MaxTopicFileBytes)
                throw RowFailure{-1, texts.text(TextSeriesRulesTooLarge).arg(MaxTopicFileBytes)};
        }
}

// Within one edit (a character inserted, removed or changed), case aside.
bool withinOneEdit(const QString& a, const QString& b) {
    const QString x = a.toLower();
    const QString y = b.toLower();
    // Equal after lower-casing means zero edits.
    if (x == y) return true;
    if (qAbs(x.size() - y.size()) > 1) return false;
    const QString& longer = x.size() >= y.size() ? x : y;
    const QString& shorter = x.size() >= y.size() ? y : x;
    // i is the first position where the strings differ. With equal lengths, that character is
    // skipped in both (a change); with lengths one apart, only in the longer (an insertion).
    // Example: "Prt" and "Port" differ at position 1, and "rt" equals "rt", so true. The swap in
    // "Prot" and "Port" leaves "rt" against "ot", so false.
    qsizetype i = 0;
    while (i < shorter.size() && shorter[i] == longer[i])
        ++i;
    const qsizetype skip = longer.size() == shorter.size() ? 1 : 0;
    return QStringView(shorter).mid(i + skip) == QStringView(longer).mid(i + 1);
}

// The parameters (or columns of the series) a column's name is a slip of: the one it spells in
// another case, else every one within one edit; empty when none.
QString nearColumnNames(const QString& column) {
    QStringList names{SeriesNameColumn, SeriesUpdateAddressColumn};
    for (const ParamDef& def : commParamDefs())
        names.append(def.name);
    QStringList near;
    for (const QString& name : std::as_const(names)) {
        // A case-only match is taken as the intended name at once, before any near names are
        // gathered.
        if (name.compare(column, Qt::CaseInsensitive) == 0) return name;
        if (withinOneEdit(column, name)) near.append(name);
    }
    return near.join(QStringLiteral(", "));
}

QString canonical(const QString& path) {
    // canonicalFilePath is empty for a path that does not exist, so the cleaned absolute path
    // stands in and a folder not yet made can still be compared.
    const QString resolved = QFileInfo(path).canonicalFilePath();
    return resolved.isEmpty() ? QDir::cleanPath(QFileInfo(path).absoluteFilePath()) : resolved;
}

} // namespace

// What a row's configuration is to hold.
struct SeriesJob::Target {
    QString dir;
    // The row's folder is already there, so it is updated rather than made.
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
    // intoDir defaults to the folder holding the template, after links are resolved.
    intoDir_ = request.intoDir.isEmpty() ? QFileInfo(canonical(request.templateDir)).path()
                                         : request.intoDir;
    if (!QFileInfo(intoDir_).isDir()) throw AppError::inFile(intoDir_, TextNotAFolder);
    sheet_ = readSeriesSheet(request.sheetPath);
    template_ = readSeriesTemplate(request.templateDir);

    // Every placeholder needs its column before any row is made; all that lack one are named.
    const QList<PlaceholderUse> uses = placeholderUses(template_);
    QList<PlaceholderUse> missing;
    QStringList missingNames;
    QSet<QString> used;
    for (const PlaceholderUse& use : uses) {
        used.insert(use.placeholder);
        // A placeholder that has a column, or is already listed, is skipped, so each missing name
        // appears once with the place of its first use.
        if (sheet_.columnOf(use.placeholder) >= 0 || missingNames.contains(use.placeholder))
            continue;
        missing.append(use);
        missingNames.append(use.placeholder);
    }
    const QString sheetName = QDir::toNativeSeparators(request.sheetPath);
    // A single missing column gets its own message; several are listed together as "{name}
    // (where)".
    if (missing.size() == 1)
        throw AppError(SeriesText::MissingColumn,
                       {missing.first().placeholder, missing.first().where, sheetName});
    if (missing.size() > 1) {
        QStringList named;
        for (const PlaceholderUse& use : std::as_const(missing))
            named.append(QStringLiteral("{%1} (%2)").arg(use.placeholder, use.where));
        throw AppError(TextSeriesMissingColumns, {named.join(QStringLiteral(", ")), sheetName});
    }

    // A column is a parameter, a placeholder the template uses, or ignored (and said so); one
    // a slip away from a parameter's name is refused.
    for (qsizetype c = 0; c < sheet_.columns.size(); ++c) {
        const QString& column = sheet_.columns[c];
        // Skipped here: blank headers, the name and update-address columns, parameter names and
        // placeholders in use. Any other column is either a near miss, which stops the whole
        // series, or ignored with a notice.
        if (column.isEmpty() || column == SeriesNameColumn || column == SeriesUpdateAddressColumn ||
            commParamPosition(column) >= 0 || used.contains(column))
            continue;
        const QString letters = seriesColumnLetters(int(c));
        if (const QString near = nearColumnNames(column); !near.isEmpty())
            throw AppError(TextSeriesColumnNearMiss, {letters, column, sheetName, near});
        notices_.append(texts.text(TextSeriesColumnIgnored).arg(letters, column));
    }

    const int nameColumn = sheet_.columnOf(SeriesNameColumn);
    for (const SeriesSheetRow& row : std::as_const(sheet_.rows)) {
        // Names are keyed lower-case, so "Site1" and "site1" are the same configuration. Only the
        // first line is kept, and plannedTarget fails every later row with that name.
        const QString key = row.fields.at(nameColumn).toLower();
        if (!firstLineOfName_.contains(key)) firstLineOfName_.insert(key, row.line);
    }
    // This runs last because it needs the sheet, the template and texts_ to be ready.
    checkAcrossRows();
}

QHash<QString, QString> SeriesJob::rowValues(int rowIndex) const {
    const SeriesSheetRow& row = sheet_.rows.at(rowIndex);
    QHash<QString, QString> values;
    for (qsizetype c = 0; c < sheet_.columns.size(); ++c)
        if (!sheet_.columns[c].isEmpty()) values.insert(sheet_.columns[c], row.fields[c]);
    return values;
}

QString SeriesJob::rowParam(int rowIndex, const QHash<QString, QString>& values,
                            const char* name) const {
    const QString param = QLatin1String(name);
    // A parameter with its own sheet column comes from the cell as it stands; otherwise the
    // template's text is used, with placeholders filled and then trimmed.
    if (const int c = sheet_.columnOf(param); c >= 0) return sheet_.rows.at(rowIndex).fields[c];
    return withPlaceholdersReplaced(template_.params.text(param), values).trimmed();
}

void SeriesJob::checkAcrossRows() {
    // Converters sharing a client identifier on one broker throw each other off it: refused,
    // each row naming another. Sites on separate networks may share their addresses: a warning.
    QHash<QString, int> clientRow;
    QHash<QString, int> ipRow;
    QHash<QString, int> profibusRow;
    for (int r = 0; r < rowCount(); ++r) {
        const QHash<QString, QString> values = rowValues(r);
        const int line = sheet_.rows.at(r).line;
        const QString client = rowParam(r, values, ParamName::MqttClientId);
        const QString broker = rowParam(r, values, ParamName::MqttServerUrl) + QLatin1Char(':') +
                               rowParam(r, values, ParamName::MqttServerPort);
        // The key joins broker and client, so the same identifier on two brokers is no clash. A
        // clashing row is refused naming the first row's line, and the first row is refused naming
        // this one unless it already is. A third row then names the first, whose message keeps
        // naming the second.
        if (!client.isEmpty()) {
            const QString key = broker + QLatin1Char('\n') + client;
            if (const auto first = clientRow.constFind(key); first != clientRow.constEnd()) {
                const QString message = texts_.text(TextSeriesClientIdShared).arg(client, broker);
                const int firstLine = sheet_.rows.at(*first).line;
                rowRefusals_.insert(r, message.arg(firstLine));
                if (!rowRefusals_.contains(*first)) rowRefusals_.insert(*first, message.arg(line));
            } else {
                clientRow.insert(key, r);
            }
        }
        const QString ip = QStringList{rowParam(r, values, ParamName::EthernetIp1),
                                       rowParam(r, values, ParamName::EthernetIp2),
                                       rowParam(r, values, ParamName::EthernetIp3),
                                       rowParam(r, values, ParamName::EthernetIp4)}
                               .join(QLatin1Char('.'));
        // The four octets joined with dots form the address. A shared IP or PROFIBUS address only
        // adds a notice; the map keeps the first row, so every later duplicate is reported against
        // it.
        if (const auto first = ipRow.constFind(ip); first != ipRow.constEnd())
            notices_.append(
                texts_.text(TextSeriesIpShared).arg(sheet_.rows.at(*first).line).arg(line).arg(ip));
        else
            ipRow.insert(ip, r);
        const QString profibus = rowParam(r, values, ParamName::ProfibusIdDevice);
        if (const auto first = profibusRow.constFind(profibus); first != profibusRow.constEnd())
            notices_.append(texts_.text(TextSeriesProfibusShared)
                                .arg(sheet_.rows.at(*first).line)
                                .arg(line)
                                .arg(profibus));
        else
            profibusRow.insert(profibus, r);
    }
}

SeriesJob::Target SeriesJob::plannedTarget(int rowIndex) const {
    const SeriesSheetRow& row = sheet_.rows.at(rowIndex);
    const int nameColumn = sheet_.columnOf(SeriesNameColumn);
    const QString name = row.fields.at(nameColumn);

    Target target;
    // An existing entry must be a folder, and not the template itself, to be updated. Any other
    // refusal of the name is reported at the name cell with its own message.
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
    // The constructor recorded every name, so this finds its first line; a row on any other line
    // is a repeat.
    if (const int first = firstLineOfName_.value(name.toLower()); first != row.line)
        throw RowFailure{nameColumn, texts_.text(SeriesText::NameTwice).arg(name).arg(first)};

    // A refusal from checkAcrossRows is reported at the client-identifier column; when the sheet
    // has no such column, it is reported at the row's line.
    if (const auto refusal = rowRefusals_.constFind(rowIndex); refusal != rowRefusals_.constEnd())
        throw RowFailure{sheet_.columnOf(QLatin1String(ParamName::MqttClientId)), *refusal};

    // The converter's address for the update, judged before any update begins.
    const int addressColumn = sheet_.columnOf(SeriesUpdateAddressColumn);
    // An empty address passes unless the request requires one; a non-empty address must split as
    // IPv4.
    const QString address = sheet_.value(rowIndex, SeriesUpdateAddressColumn).trimmed();
    if (!address.isEmpty() && !splitIPv4(address).ok)
        throw RowFailure{addressColumn, texts_.text(TextSeriesBadUpdateAddress).arg(address)};
    if (address.isEmpty() && request_.updateAddressRequired)
        throw RowFailure{addressColumn, texts_.text(TextRowHasNoUpdateAddress)};

    const QHash<QString, QString> values = rowValues(rowIndex);

    // The template's values with the row's placeholders, then the row's own parameters.
    target.params = template_.params;
    // Template values come first. A value with placeholders is filled from the row and judged on
    // its own; one that filling leaves unchanged is kept as the template has it. These failures
    // have no cell, since the text comes from the template.
    for (int i = 0; i < CommParams::count(); ++i) {
        const QString text = target.params.textAt(i);
        if (!text.contains(QLatin1Char('{'))) continue;
        const QString replaced = withPlaceholdersReplaced(text, values);
        const ParamDef& def = commParamDefs().at(i);
        if (replaced == text) continue;
        // Judged as `set` judges a value, with the placeholders filled in.
        if (replaced.size() > MaxSeriesFieldChars)
            throw RowFailure{
                -1, texts_.text(TextSeriesValueTooLong).arg(def.name).arg(MaxSeriesFieldChars)};
        if (const qsizetype at = firstControlCharacter(replaced); at >= 0)
            throw RowFailure{-1, texts_.text(TextSeriesFilledControl)
                                     .arg(def.name, controlCharacterText(replaced, at, texts_))};
        if (!target.params.setTextAt(i, replaced))
            throw RowFailure{-1, texts_.text(SeriesText::ValueNotTaken)
                                     .arg(def.name, shownParamValue(def.name, replaced),
                                          acceptedParamValues(def))};
    }
    // Next come the row's own parameter cells, which override the template and its filled values;
    // each failure points at its cell.
    for (qsizetype c = 0; c < sheet_.columns.size(); ++c) {
        const int position = commParamPosition(sheet_.columns[c]);
        if (position < 0) continue;
        const QString& value = row.fields[c];
        const ParamDef& def = commParamDefs().at(position);
        if (const qsizetype at = firstControlCharacter(value); at >= 0)
            throw RowFailure{int(c), controlCharacterText(value, at, texts_)};
        if (!target.params.setTextAt(position, value))
            throw RowFailure{int(c), texts_.text(SeriesText::ValueNotTaken)
                                         .arg(def.name, shownParamValue(def.name, value),
                                              acceptedParamValues(def))};
    }
    // Checks across parameters run on the finished set; the failing element's column, when the
    // sheet has one, locates the failure.
    if (const std::optional<ParamFailure> failure = firstParamFailure(target.params, texts_))
        throw RowFailure{sheet_.columnOf(failure->element), failure->message};

    target.topics = template_.topics;
    // One running total covers both rule tables, so the bound applies to the whole rules file.
    qint64 ruleChars = 0;
    replaceInRules(QStringLiteral("MQTT_Publish"), target.topics.publish, publishRuleFields(),
                   values, ruleChars, texts_);
    replaceInRules(QStringLiteral("MQTT_Subscribe"), target.topics.subscribe, subscribeRuleFields(),
                   values, ruleChars, texts_);
    // The rules are judged against byte counts taken from this row's parameters, so the same rules
    // can pass in one row and fail in another.
    if (const std::optional<TopicFailure> failure =
            firstTopicFailure(target.topics, topicByteCountsOf(target.params), texts_))
        throw RowFailure{-1, failure->message};

    const ConfigurationFiles files = ConfigurationFiles::of(target.dir);
    target.parGen = commParamsXml(target.params, files.parGen);
    // A topic file is built when the template has one or when any rules remain; otherwise
    // topicFile stays empty and none is written.
    if (template_.hasTopicFile || !target.topics.publish.isEmpty() ||
        !target.topics.subscribe.isEmpty())
        target.topicFile = topicTableXml(target.topics, files.mqttSetTopic);
    // The character count above leaves out the XML around the rules, so the built file is checked
    // as well.
    if (target.topicFile.size() > MaxTopicFileBytes)
        throw RowFailure{-1, texts_.text(TextSeriesRulesTooLarge).arg(MaxTopicFileBytes)};
    return target;
}

SeriesRowResult SeriesJob::runRow(int rowIndex, const UnderLock& underLock) const {
    const SeriesSheetRow& row = sheet_.rows.at(rowIndex);
    SeriesRowResult result;
    // These are filled before planning, so a failed row still reports its line, name, folder and
    // update address.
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
        // A failure drops any changes listed before it, so a failed row shows only its reason.
        result.changes.clear();
        if (failure.column >= 0)
            result.reason = texts_.text(SeriesText::AtCell)
                                .arg(row.fieldLines.at(failure.column))
                                .arg(seriesColumnLetters(failure.column))
                                .arg(sheet_.columns.at(failure.column), failure.what);
        else
            result.reason = texts_.text(SeriesText::AtLine).arg(row.line).arg(failure.what);
    } catch (const AppError& error) {
        result.outcome = SeriesOutcome::Failed;
        result.changes.clear();
        // Errors from reading, locking or writing are placed at the row's line.
        result.reason = texts_.text(SeriesText::AtLine).arg(row.line).arg(errorText(error, texts_));
    }
    return result;
}

void SeriesJob::applyToNew(const Target& target, SeriesRowResult& result,
                           const UnderLock& underLock) const {
    // Created is set before the dry-run return, so a dry run reports the outcome the row would
    // have.
    result.outcome = SeriesOutcome::Created;
    if (request_.dryRun || request_.withChanges)
        result.changes = diffLines(
            compareContents(template_.params, template_.topics, target.params, target.topics));
    if (request_.dryRun) return;
    // commit is reached only when write returns without throwing.
    ConfigurationStaging staging(intoDir_, result.name, texts_, SeriesText::NotMade, result.name);
    staging.write([&] {
        const QDir folder(staging.path());
        DurableIo::narrowFolder(staging.path(), FileAccess::OwnerOnly);
        // ParGen and the certificates are written owner-only; the topic file is written without an
        // access argument.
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
        // Every new configuration gets an empty bin folder, owner-only.
        if (!makeOwnerOnlyFolder(bin)) DurableIo::makeFolder(bin, bin, FileAccess::OwnerOnly);
    });
    staging.commit();
    // The lock is taken only after commit, once the folder exists, and only when there is work to
    // do under it.
    if (!underLock) return;
    const ConfigurationLock lock(target.dir);
    underLock(lock, target.dir);
}

void SeriesJob::applyToExisting(const Target& target, SeriesRowResult& result,
                                const UnderLock& underLock) const {
    // Read, compared and written under the lock: no other writer changes it meanwhile.
    const ConfigurationLock lock(target.dir);
    // finish calls underLock while the lock is still held, on both the unchanged and the updated
    // path, but never in a dry run.
    const auto finish = [&] {
        if (underLock && !request_.dryRun) underLock(lock, target.dir);
    };
    const ConfigurationFiles files = ConfigurationFiles::of(target.dir);
    QList<ConfigurationFile> changed;
    QStringList certificateChanges;

    const std::optional<QByteArray> oldParGen = readFileIfPresent(files.parGen);
    // An absent file (nullopt) never equals the new bytes, so it is written.
    if (oldParGen != target.parGen)
        changed.append({ParGenName, target.parGen, FileAccess::OwnerOnly});
    const std::optional<QByteArray> oldTopics =
        readFileIfPresent(files.mqttSetTopic, MaxTopicFileBytes);
    QByteArray newTopics = target.topicFile;
    // When the template has no topic file but the configuration has one, the rules are built as
    // XML so the old file is compared against them.
    if (newTopics.isEmpty() && oldTopics)
        newTopics = topicTableXml(target.topics, files.mqttSetTopic);
    if (!newTopics.isEmpty() && oldTopics != newTopics)
        changed.append({TopicFileName, newTopics, FileAccess::Shared});
    for (const FileToWrite& file : template_.certificates) {
        const std::optional<QByteArray> old = readCertificateFile(files.certificatesDir, file.name);
        // An unchanged certificate is skipped; any other is listed as "added" when absent and
        // "(differs)" otherwise.
        if (old == file.data) continue;
        changed.append(
            {CertificatesName + QLatin1Char('/') + file.name, file.data, FileAccess::OwnerOnly});
        certificateChanges.append(
            QStringLiteral("%1/%2: %3")
                .arg(CertificatesName, file.name,
                     old ? QStringLiteral("(differs)") : QStringLiteral("added")));
    }
    // Nothing differs, so nothing is written, but finish still runs.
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
        // Files can differ in bytes while their contents compare equal; the row then says it was
        // only rewritten.
        if (result.changes.isEmpty()) result.changes.append(texts_.text(SeriesText::RewrittenOnly));
    }
    if (request_.dryRun) return;
    // Only the changed files are written, all or none as far as writeConfigurationFiles can
    // manage.
    writeConfigurationFiles(target.dir, changed);
    finish();
}
