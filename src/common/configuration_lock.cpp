#include "common/configuration_lock.h"

#include "common/app_error.h"
#include "common/durable_io.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#ifndef Q_OS_WIN
#include <unistd.h>
#endif

namespace {

// Longer than any step holds the lock (an update waits for its updater up to 150 s): a lock
// this old is left over even when its process id now belongs to another program.
constexpr int StaleAfterMs = 10 * 60 * 1000;

// QLockFile says only "permission error"; the folder says why.
QString whyNotWritable(const QString& folder) {
#ifndef Q_OS_WIN
    if (::access(QFile::encodeName(folder).constData(), W_OK) != 0)
        return durable_io::reasonOf(errno);
#endif
    return durable_io::reasonOf(EACCES);
}

} // namespace

ConfigurationLock::ConfigurationLock(const QString& projectDir, std::chrono::milliseconds wait) {
    const QString path = QDir(projectDir).filePath(QString::fromLatin1(FileName));
    durable_io::refuseLink(path);
    lock_ = std::make_unique<QLockFile>(path);
    lock_->setStaleLockTime(StaleAfterMs);
    if (lock_->tryLock(int(wait.count()))) return;

    switch (lock_->error()) {
    case QLockFile::LockFailedError: {
        qint64 pid = 0;
        QString host;
        QString program;
        lock_->getLockInfo(&pid, &host, &program);
        throw AppError::inFile(
            projectDir,
            QStringLiteral("the configuration is being changed by another program (%1, process "
                           "%2 on %3); try again when it has finished (if no such program "
                           "runs, delete %4)")
                .arg(program.isEmpty() ? QStringLiteral("unknown program") : program)
                .arg(pid)
                .arg(host.isEmpty() ? QStringLiteral("an unknown host") : host,
                     QDir::toNativeSeparators(path)));
    }
    case QLockFile::PermissionError:
        throw AppError::inFile(projectDir,
                               QStringLiteral("the configuration cannot be locked for writing (%1)")
                                   .arg(whyNotWritable(projectDir)));
    default:
        throw AppError::inFile(path,
                               QStringLiteral("the configuration cannot be locked for writing"));
    }
}

ConfigurationLock::~ConfigurationLock() = default;
