#pragma once

#include "archive/configuration_archive.h"
#include "monitor/commissioning_record.h"
#include "params/comm_params.h"
#include "software_update/version_query.h"

#include <QString>

class QWidget;
class TextTable;
class UserDialogs;

// The features whose libraries the program loads only when they are first used: the live
// monitor (libmosquitto), the broker connection test (libmosquitto, OpenSSL),
// configuration archives (libzip) and the version query (libcurl). Their code is in a module
// of its own (features_module.cpp), so that none of these libraries is loaded when the
// program starts; the windows reach them only through this interface.
class OnDemandFeatures {
public:
    virtual ~OnDemandFeatures() = default;

    // The live monitor's window (MonitorWindow) of the configuration in configurationDir, its files
    // read anew; not shown yet. The program knows it as a widget only.
    virtual QWidget* newMonitorWindow(const QString& configurationDir, const TextTable& texts,
                                      UserDialogs& dialogs, QWidget* parent) = 0;
    // What a window from newMonitorWindow received of each rule so far.
    virtual CommissioningRecord commissioningRecord(QWidget& monitorWindow) = 0;
    // Opens the broker connection test over parent, with the values the editor shows, and
    // starts it.
    virtual void startBrokerCheck(const QString& configurationDir, const CommParams& shownValues,
                                  const TextTable& texts, QWidget* parent) = 0;

    // configuration_archive.h's functions of the same names; checkConfigurationArchive reads
    // the archive file and throws AppError when it is no configuration archive.
    virtual QStringList exportConfiguration(const QString& dir, const QString& archivePath,
                                            ArchiveSecrets secrets) = 0;
    virtual void checkConfigurationArchive(const QString& archivePath, const TextTable& texts) = 0;
    virtual ImportedConfiguration importConfiguration(const QString& archivePath,
                                                      const QString& parentDir, const QString& name,
                                                      const TextTable& texts) = 0;

    // version_fetch.h's functions; queryVersionService runs on a worker thread.
    virtual void prepareVersionQueries() = 0;
    virtual VersionReply queryVersionService(const VersionService& service) = 0;
};

// The features: those handed over with provideOnDemandFeatures, else the module's, loaded on
// the first call. Throws AppError, naming the module and why (in texts' language), when it
// cannot be loaded. Thread-safe.
OnDemandFeatures& onDemandFeatures(const TextTable& texts);

// For programs that have the features linked in (the tests): they are used instead of the
// module's. Call it before the first onDemandFeatures().
void provideOnDemandFeatures(OnDemandFeatures& features);

// The version query through onDemandFeatures(): the module is loaded when the first query
// starts. Without the module there is no answer, as without a network.
VersionFetch onDemandVersionFetch();

// The name of the module's entry function: OnDemandFeatures* qsOnDemandFeatures().
inline constexpr char OnDemandFeaturesEntry[] = "qsOnDemandFeatures";
// The name of the module's version function: const char* qsOnDemandFeaturesVersion(), the
// program version it was built for. A package upgrade replaces the module under a program
// still running; one of another version (or without the function) is never used, since its
// interface may differ.
inline constexpr char OnDemandFeaturesVersionEntry[] = "qsOnDemandFeaturesVersion";
