/*
 * Declares the implementation of the on-demand interface whose methods forward at once to the code
 * they stand for. A single static instance is handed out, either by the module's entry function or
 * through provideOnDemandFeatures before main in programs that link it in.
 */
#pragma once

#include "ui/on_demand/on_demand_features.h"

// The on-demand features by direct calls: what the module hands out (features_module.cpp), and
// what the tests that link the features in provide.
class LinkedFeatures final : public OnDemandFeatures {
public:
    QWidget* newMonitorWindow(const QString& configurationDir, const TextTable& texts,
                              UserDialogs& dialogs, QWidget* parent) override;
    // monitorWindow must come from newMonitorWindow of this class, as the implementation casts it
    // to MonitorWindow unchecked.
    CommissioningRecord commissioningRecord(QWidget& monitorWindow) override;
    void startBrokerCheck(const QString& configurationDir, const CommParams& shownValues,
                          const TextTable& texts, QWidget* parent) override;
    QStringList exportConfiguration(const QString& dir, const QString& archivePath,
                                    ArchiveSecrets secrets) override;
    void checkConfigurationArchive(const QString& archivePath, const TextTable& texts) override;
    ImportedConfiguration importConfiguration(const QString& archivePath, const QString& parentDir,
                                              const QString& name, const TextTable& texts) override;
    void prepareVersionQueries() override;
    VersionReply queryVersionService(const VersionService& service) override;
};
