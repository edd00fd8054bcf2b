/*
 * Builds the results-file record of one converter's update. `seriesUpdateRecord` takes the failure
 * text either from `notBegun` or, when there is an outcome, from `updaterOutcome`'s wording of how
 * the update ended. An empty failure text marks the record done; any other is kept after "failed:
 * ".
 */
#include "operations/series_update.h"

#include "common/file_read.h"
#include "common/text_index.h"
#include "configuration/configuration_checks.h"
#include "device/reachability.h"
#include "texts/error_text.h"
#include "texts/text_table.h"
#include "workspace/workspace.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>

#include <optional>

namespace {

// A missing file gives an empty string rather than a hash; otherwise the SHA-256 is returned as
// lowercase hex.
QString sha256Of(const QString& path) {
    const std::optional<QByteArray> bytes = readFileIfPresent(path);
    return bytes ? QString::fromLatin1(
                       QCryptographicHash::hash(*bytes, QCryptographicHash::Sha256).toHex())
                 : QString();
}

// An empty string is returned for UpdaterEnded with exit status 0, and that alone lets the record
// count as done.
QString updaterOutcome(const UpdateOutcome& outcome, const QString& address,
                       const Workspace& workspace, const TextTable& texts) {
    const QString updater = QDir::toNativeSeparators(workspace.updaterProgram());
    switch (outcome.end) {
    case UpdateEnd::FileMissing:
        return QStringLiteral("%1: %2").arg(
            QDir::toNativeSeparators(outcome.missing.path),
            texts.text(outcome.missing.kind == MissingUpdateFile::Firmware ? TextFirmwareMissing
                                                                           : TextUpdaterMissing));
    case UpdateEnd::ChecksFailed:
        return outcome.failure->message;
    case UpdateEnd::NotReachable:
        return QStringLiteral("%1 %2").arg(texts.text(pingFailureText(outcome.ping)), address);
    case UpdateEnd::ScriptNotWritten:
        return errorText(*outcome.error, texts);
    case UpdateEnd::UpdaterNotStarted:
        return texts.text(TextNotStarted).arg(updater);
    case UpdateEnd::UpdaterStillRuns:
        return texts.text(TextSeriesUpdaterStillRuns)
            .arg(updater)
            .arg(StartProgramLimit.count() / 1000);
    case UpdateEnd::UpdaterCrashed:
        return texts.text(TextSeriesUpdaterAbnormal).arg(updater);
    case UpdateEnd::UpdaterEnded:
        if (outcome.updater.exitCode != 0)
            return texts.text(TextSeriesUpdaterExitStatus)
                .arg(updater)
                .arg(outcome.updater.exitCode);
        return {};
    }
    return {};
}

} // namespace

SeriesResultRecord seriesUpdateRecord(const QString& name, const QString& dir,
                                      const QString& address,
                                      const std::optional<UpdateOutcome>& outcome,
                                      const QString& notBegun, const Workspace& workspace,
                                      const TextTable& texts) {
    SeriesResultRecord record;
    record.name = name;
    record.address = address;
    // With an outcome this text is replaced, so `notBegun` counts only when the update never
    // began.
    QString failure = notBegun;
    if (outcome) {
        // Hashes are taken only with an outcome; the images read are those on disk after the
        // update.
        failure = updaterOutcome(*outcome, address.trimmed(), workspace, texts);
        const ConfigurationFiles files = ConfigurationFiles::of(dir);
        record.bank1Sha256 = sha256Of(files.bank1);
        record.bank2Sha256 = sha256Of(files.bank2);
    }
    record.time = QDateTime::currentDateTimeUtc().toString(Qt::ISODate);
    // For example, exit status 3 gives "failed: " followed by the exit-status text naming the
    // updater and 3.
    record.result = failure.isEmpty() ? SeriesUpdateDone : QStringLiteral("failed: ") + failure;
    return record;
}
