/*
 * Reads the configuration a series is copied from, and lists where placeholders stand in it.
 * readSeriesTemplate takes the configuration's lock, reads its snapshot and collects the
 * Certificates folder through certificateFiles. placeholderUses walks the communication
 * parameters, and addRuleUses walks the publish and subscribe rule tables.
 */
#include "series/series_template.h"

#include "common/app_error.h"
#include "common/text_index.h"
#include "configuration/configuration_snapshot.h"
#include "params/certificates.h"
#include "series/series_placeholders.h"
#include "workspace/configuration_lock.h"

#include <QDir>
#include <QFileInfo>

namespace {

QList<FileToWrite> certificateFiles(const QString& dir) {
    QList<FileToWrite> files;
    const QString folder = certificatesFolder(dir);
    const QFileInfo folderInfo(folder);
    // A missing folder means no certificates, not an error.
    if (!folderInfo.exists() && !folderInfo.isSymLink()) return files;
    const QStringList names = QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& name : names) {
        // A killed writer's temporaries and the lock are no certificates.
        if (name.startsWith(QLatin1Char('.'))) continue;
        const QFileInfo entry(QDir(folder).filePath(name));
        // A link, or an entry that is not a regular file, stops the whole read instead of being
        // skipped.
        if (entry.isSymLink() || !entry.isFile())
            throw AppError(SeriesText::CertificateLink,
                           {QDir::toNativeSeparators(entry.filePath())});
        // An entry for which readCertificateFile gives no data is left out.
        if (const std::optional<QByteArray> data = readCertificateFile(folder, name))
            files.append({name, *data});
    }
    return files;
}

template <class Rule>
void addRuleUses(const QString& table, const QList<Rule>& rules,
                 const QList<RuleField<Rule>>& fields, QList<PlaceholderUse>& uses) {
    for (qsizetype row = 0; row < rules.size(); ++row)
        for (const RuleField<Rule>& field : fields) {
            // Fields outside placeholderFields are never searched.
            if (!placeholderFields<Rule>().contains(field.member)) continue;
            // Rows count from 1 in the text, so a placeholder in the first publish rule is
            // labelled "MQTT_Publish row 1" followed by the field's attribute.
            for (const QString& name : placeholdersIn(rules[row].*field.member))
                uses.append({name, QStringLiteral("%1 row %2 %3")
                                       .arg(table)
                                       .arg(row + 1)
                                       .arg(QLatin1String(field.attribute))});
        }
}

} // namespace

SeriesTemplate readSeriesTemplate(const QString& dir) {
    SeriesTemplate series;
    series.dir = dir;
    // No writer changes the template while it is read.
    const ConfigurationLock lock(dir);
    const ConfigurationSnapshot snapshot = readConfiguration(dir);
    series.params = snapshot.parGen.params;
    series.topics = snapshot.topics.table;
    series.hasTopicFile = snapshot.topics.present;
    // The lock lasts until return, so the certificates are read under it as well.
    series.certificates = certificateFiles(dir);
    return series;
}

QList<PlaceholderUse> placeholderUses(const SeriesTemplate& series) {
    QList<PlaceholderUse> uses;
    for (int i = 0; i < CommParams::count(); ++i)
        for (const QString& name : placeholdersIn(series.params.textAt(i)))
            uses.append({name, QStringLiteral("ParGen.xml %1").arg(commParamDefs().at(i).name)});
    addRuleUses(QStringLiteral("MQTT_Publish"), series.topics.publish, publishRuleFields(), uses);
    addRuleUses(QStringLiteral("MQTT_Subscribe"), series.topics.subscribe, subscribeRuleFields(),
                uses);
    return uses;
}
