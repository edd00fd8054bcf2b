#pragma once

#include "workspace/configuration_lock.h"

#include <QString>
#include <functional>
#include <memory>

class TextTable;

// A new configuration <parentDir>/<name> is built in a hidden staging folder beside it
// (".<name>.qs40283-<process id>-<random>": the open dialog never lists it, the final rename
// stays on one file system, no configuration's name begins with a dot, and a later run
// recognises it by its mark, DurableIo::StagingMarkerName) and renamed into place whole.
// The staging folder is locked as the configuration it becomes. Staging folders that killed
// runs left in parentDir are removed first; one that is not renamed into place is removed.
class ConfigurationStaging {
public:
    // Checks the name (the New Configuration rule) and makes the staging folder; failures
    // are thrown with the text notDoneText ("%1" subject, "%2" the reason).
    ConfigurationStaging(const QString& parentDir, const QString& name, const TextTable& texts,
                         int notDoneText, const QString& subject);
    ~ConfigurationStaging();
    ConfigurationStaging(const ConfigurationStaging&) = delete;
    ConfigurationStaging& operator=(const ConfigurationStaging&) = delete;

    const QString& path() const { return path_; }
    const QString& target() const { return target_; }

    // Runs a step that writes into the staging folder; an AppError it throws names the target
    // instead of the staging folder.
    void write(const std::function<void()>& step) const;

    // Checks the name again (taken meanwhile?) and renames the staging folder into place.
    void commit();

private:
    QString parentDir_;
    QString name_;
    QString path_;
    QString target_;
    const TextTable& texts_;
    int notDoneText_;
    QString subject_;
    std::unique_ptr<ConfigurationLock> lock_;
    bool committed_ = false;
};

// Renames the folder from to the new name to (which must not exist); AppError with text
// notDoneText ("%1" subject, "%2" the system's reason) when the system refuses.
void renameConfigurationFolder(const QString& from, const QString& to, int notDoneText,
                               const QString& subject);
