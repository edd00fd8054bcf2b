/*
 * Each method hands its arguments straight to the matching window or function of the monitor,
 * broker check, archive or version code. Its only work of its own is building windows and checking
 * an archive by reading it whole.
 */
#include "ui/on_demand/linked_features.h"

#include "broker/broker_check.h"
#include "common/file_read.h"
#include "monitor/monitor_configuration.h"
#include "software_update/version_fetch.h"
#include "ui/broker_check/broker_check_window.h"
#include "ui/monitor/monitor_window.h"

QWidget* LinkedFeatures::newMonitorWindow(const QString& configurationDir, const TextTable& texts,
                                          UserDialogs& dialogs, QWidget* parent) {
    // The configuration is read from configurationDir on every call, so each window starts from
    // the files as they are now; it is returned unshown.
    return new MonitorWindow(loadMonitorConfiguration(configurationDir), texts, dialogs, parent);
}

CommissioningRecord LinkedFeatures::commissioningRecord(QWidget& monitorWindow) {
    // monitorWindow must be a window returned by newMonitorWindow, since static_cast does no
    // check.
    return ::commissioningRecord(static_cast<MonitorWindow&>(monitorWindow).store());
}

void LinkedFeatures::startBrokerCheck(const QString& configurationDir,
                                      const CommParams& shownValues, const TextTable& texts,
                                      QWidget* parent) {
    // Reads the configuration's subscribe rules; a damaged topic file is shown as an error.
    auto* window =
        new BrokerCheckWindow(brokerCheckInput(configurationDir, shownValues), texts, {}, parent);
    // WA_DeleteOnClose frees the window when it is closed, so nobody keeps the pointer; open()
    // shows it window-modal over parent before start() begins the test.
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->open();
    window->start();
}

QStringList LinkedFeatures::exportConfiguration(const QString& dir, const QString& archivePath,
                                                ArchiveSecrets secrets) {
    // The leading :: names the free function of the same name, not this member; the same holds for
    // the forwarding methods below.
    return ::exportConfiguration(dir, archivePath, secrets);
}

void LinkedFeatures::checkConfigurationArchive(const QString& archivePath, const TextTable& texts) {
    // The file is read with ArchiveLimits::MaxTotalBytes as the limit and parsed only to check it;
    // the result is dropped, and a bad archive is reported by the AppError that is thrown.
    readConfigurationArchive(readWholeFile(archivePath, ArchiveLimits::MaxTotalBytes), texts);
}

ImportedConfiguration LinkedFeatures::importConfiguration(const QString& archivePath,
                                                          const QString& parentDir,
                                                          const QString& name,
                                                          const TextTable& texts) {
    return ::importConfiguration(archivePath, parentDir, name, texts);
}

void LinkedFeatures::prepareVersionQueries() {
    ::prepareVersionQueries();
}

VersionReply LinkedFeatures::queryVersionService(const VersionService& service) {
    return ::queryVersionService(service);
}
