#pragma once

#include <QLockFile>
#include <QString>
#include <chrono>
#include <memory>

// One writer at a time per configuration: the lock file ".qs40283.lock" in the configuration
// folder, held while a step reads and writes the configuration's files (set, compile, gsd,
// update, rules import, new, duplicate, rename, import, delete, the editors' saves). A lock left by
// a process that has died on this computer is taken over; a live holder is waited for up to wait,
// then AppError names it (process id, host, program) and the lock file.
class ConfigurationLock {
public:
    static constexpr std::chrono::milliseconds DefaultWait{5000};
    static constexpr const char* FileName = ".qs40283.lock";

    explicit ConfigurationLock(const QString& configurationDir,
                               std::chrono::milliseconds wait = DefaultWait);
    ~ConfigurationLock();
    ConfigurationLock(const ConfigurationLock&) = delete;
    ConfigurationLock& operator=(const ConfigurationLock&) = delete;

    // For a step that moved the whole locked folder (rename, a copy renamed into place,
    // delete): releases the lock whose file now lies in movedDir, so that no lock file
    // outlives the step in the folder's new place.
    void releaseAfterFolderMoved(const QString& movedDir);

private:
    std::unique_ptr<QLockFile> lock_;
};
