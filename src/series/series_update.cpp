/*
 * Updates one converter of a series and records how it went. updateSeriesConverter checks the
 * row's address, then reads and checks the configuration under its lock, runs the headless update
 * and hashes the two bank images. updaterOutcome turns the update's result into a failure text,
 * which is empty on success. An AppError thrown along the way becomes the failure instead, and
 * either way the record gets a UTC time and a result.
 */
#include "series/series_update.h"

#include "common/app_error.h"
#include "common/file_read.h"
#include "configuration/configuration_checks.h"
#include "device/headless_update.h"
#include "texts/text_table.h"
#include "workspace/configuration_lock.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>

namespace {

QString sha256Of(const QString& path) {
    const std::optional<QByteArray> bytes = readFileIfPresent(path);
    return bytes ? QString::fromLatin1(
                       QCryptographicHash::hash(*bytes, QCryptographicHash::Sha256).toHex())
                 : QString();
}

QString updaterOutcome(const HeadlessUpdateResult& result, const QString& address,
                       const Workspace& workspace, const TextTable& texts) {
    // The checks follow the course of the update: first the address must be reachable, then the
    // updater must start, finish, end normally and exit with 0. The first failure found is the one
    // reported.
    if (!result.ping.reachable)
        return QStringLiteral("%1 %2").arg(texts.text(pingFailureText(result.ping)), address);
    const QString updater = QDir::toNativeSeparators(workspace.updaterProgram());
    if (!result.updater.started)
        return QStringLiteral("%1: the updater could not be started").arg(updater);
    if (!result.updater.finished)
        return QStringLiteral("%1 still runs after %2 s")
            .arg(updater)
            .arg(StartProgramLimit.count() / 1000);
    if (result.updater.crashed) return QStringLiteral("%1 ended abnormally").arg(updater);
    if (result.updater.exitCode != 0)
        return QStringLiteral("%1 ended with exit status %2")
            .arg(updater)
            .arg(result.updater.exitCode);
    return {};
}

} // namespace

SeriesResultRecord updateSeriesConverter(const QString& name, const QString& dir,
                                         const QString& address, int option,
                                         const Workspace& workspace, EchoClient& echo,
                                         const TextTable& texts,
                                         const std::function<void(const QString&)>& progress) {
    SeriesResultRecord record;
    record.name = name;
    record.address = address;
    QString failure;
    try {
        // A blank address fails the row before the lock is taken or anything is read.
        if (address.trimmed().isEmpty())
            throw AppError(QStringLiteral("the row has no UpdateAddress"));
        // Held from the checks until the updater has read the images.
        const ConfigurationLock lock(dir);
        const ConfigurationSnapshot configuration = readConfiguration(dir);
        if (const auto check = configurationCheckFailure(configuration, texts))
            throw AppError(check->message);
        UpdateRoadRequest request;
        request.projectDir = dir;
        // The request uses the trimmed address, while the record keeps the address as given.
        request.address = address.trimmed();
        request.option = option;
        const HeadlessUpdateResult result =
            runHeadlessUpdate(request, configuration, workspace, echo, progress);
        failure = updaterOutcome(result, request.address, workspace, texts);
        // These lines run even after an updater failure. The hashes stay empty when an error was
        // thrown earlier or when a bank file is missing.
        record.bank1Sha256 = sha256Of(configuration.files.bank1);
        record.bank2Sha256 = sha256Of(configuration.files.bank2);
    } catch (const AppError& error) {
        failure = error.message();
    }
    record.time = QDateTime::currentDateTimeUtc().toString(Qt::ISODate);
    // For a blank address, for example, the result reads "failed: the row has no UpdateAddress".
    record.result = failure.isEmpty() ? SeriesUpdateDone : QStringLiteral("failed: ") + failure;
    return record;
}
