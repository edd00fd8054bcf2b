#include "workspace/configuration_staging.h"

#include "common/app_error.h"
#include "common/atomic_file.h"
#include "common/durable_io.h"
#include "common/text_index.h"
#include "texts/error_text.h"
#include "texts/text_table.h"
#include "workspace/configurations.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#ifndef Q_OS_WIN
#include <cstdio>
#endif

namespace {

QString shown(const QString& path) {
    return QDir::toNativeSeparators(path);
}

void throwRefusal(CreateConfigurationResult refusal, const TextTable& texts,
                  const QString& target) {
    if (refusal != CreateConfigurationResult::Created)
        throw AppError(refusalMessage(refusal, texts, target));
}

// Nothing in the staging folder is in place before the commit: a file whose last sync failed
// there is one that could not be synced, whatever its writer says of a file in place.
AppError beforeCommit(const AppError& e) {
    if (e.textIndex() != TextPlacedNotConfirmed) return e;
    return AppError::inFile(e.file(), TextCannotBeSynced, e.arguments());
}

} // namespace

ConfigurationStaging::ConfigurationStaging(const QString& parentDir, const QString& name,
                                           const TextTable& texts, int notDoneText,
                                           const QString& subject)
    : parentDir_(parentDir), name_(name), texts_(texts), notDoneText_(notDoneText),
      subject_(subject) {
    throwRefusal(checkConfigurationName(parentDir, name), texts, QDir(parentDir).filePath(name));
    target_ = QDir(parentDir).filePath(name);
    DurableIo::removeStaleStagingFolders(parentDir);
    path_ = QDir(parentDir).filePath(DurableIo::newTemporaryName(name));
    try {
        DurableIo::makeFolder(path_, target_);
    } catch (const AppError& e) {
        throw AppError(notDoneText, {subject, errorText(e, texts)});
    }
    try {
        // Marked before anything else goes in: a later run removes only marked folders.
        writeFileAtomically(QDir(path_).filePath(DurableIo::StagingMarkerName), QByteArray());
    } catch (const AppError& e) {
        DurableIo::removeStagingFolder(path_);
        QString reason = errorText(beforeCommit(e), texts);
        reason.replace(shown(path_), shown(target_));
        throw AppError(notDoneText, {subject, reason});
    }
    try {
        lock_ = std::make_unique<ConfigurationLock>(path_);
    } catch (const AppError&) {
        DurableIo::removeStagingFolder(path_); // the destructor does not run for a throw here
        throw;
    }
}

ConfigurationStaging::~ConfigurationStaging() {
    if (committed_) return;
    lock_.reset();
    DurableIo::removeStagingFolder(path_);
}

void ConfigurationStaging::write(const std::function<void()>& step) const {
    try {
        step();
    } catch (const AppError& e) {
        throw beforeCommit(e).withPathShownAs(shown(path_), shown(target_));
    }
}

void ConfigurationStaging::commit() {
    // Taken while we wrote?
    throwRefusal(checkConfigurationName(parentDir_, name_), texts_,
                 QDir(parentDir_).filePath(name_));
#ifdef Q_OS_WIN
    lock_->releaseAfterFolderMoved(path_); // Windows moves no folder holding an open file
#endif
    renameConfigurationFolder(path_, target_, notDoneText_, subject_);
    committed_ = true;
    lock_->releaseAfterFolderMoved(target_);
    // The configuration is in place and whole; a mark a kill leaves here is never looked at,
    // as no configuration's name has the form of a staging folder.
    DurableIo::removeQuietly(QDir(target_).filePath(DurableIo::StagingMarkerName));
    DurableIo::confirmPlaced(parentDir_, target_);
}

void renameConfigurationFolder(const QString& from, const QString& to, int notDoneText,
                               const QString& subject) {
#ifdef Q_OS_WIN
    if (!QDir().rename(from, to)) throw AppError(notDoneText, {subject, shown(to)});
#else
    // rename(2) gives the reason (permission, a full or read-only file system, busy).
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        throw AppError(notDoneText, {subject, DurableIo::reasonOf(errno)});
#endif
}
