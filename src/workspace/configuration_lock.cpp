#include "workspace/configuration_lock.h"

#include "common/app_error.h"
#include "common/crash_point.h"
#include "common/durable_io.h"
#include "texts/error_text.h"
#include "texts/text_table.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifndef Q_OS_WIN
#include <sys/statvfs.h>
#include <unistd.h>
#endif

namespace {

constexpr int TextBeingChanged = 6027; // "%1: the configuration is being changed by another..."
constexpr int TextUnknownProgram = 6028;
constexpr int TextUnknownHost = 6029;

const TextTable& englishTexts() {
    static const TextTable english = TextTable::englishOnDemand();
    return english;
}

// Longer than any step holds the lock (an update waits for its updater up to 150 s): a lock
// this old is left over even when its process id now belongs to another program.
constexpr int StaleAfterMs = 10 * 60 * 1000;

bool canTakeNewFiles(const QString& folder) {
#ifdef Q_OS_WIN
    return QFileInfo(folder).isWritable();
#else
    const QByteArray native = QFile::encodeName(folder);
    struct statvfs space;
    return ::access(native.constData(), W_OK) == 0 &&
           (::statvfs(native.constData(), &space) != 0 || space.f_bavail > 0);
#endif
}

} // namespace

ConfigurationLock::ConfigurationLock(const QString& projectDir, std::chrono::milliseconds wait) {
    wait = lockWaitFor(wait);
    const QString path = QDir(projectDir).filePath(QString::fromLatin1(FileName));
    DurableIo::refuseLink(path);
    // QLockFile cannot read a folder and would name no holder ("process 0"): say what is there.
    if (QFileInfo(path).isDir())
        throw AppError::inFile(path, QStringLiteral("is a folder where the configuration's lock "
                                                    "file belongs; remove it"));
    lock_ = std::make_unique<QLockFile>(path);
    lock_->setStaleLockTime(StaleAfterMs);
    if (lock_->tryLock(int(wait.count()))) {
        passCrashPoint();
        return;
    }
    // A writer killed between creating the lock file and writing its holder into it leaves a
    // file without a holder, which QLockFile takes as held until it is StaleAfterMs old. A
    // holder writes its line at once, so a file still without one after the whole wait is
    // left over.
    qint64 holderPid = 0;
    QString holderHost;
    QString holderProgram;
    if (lock_->error() == QLockFile::LockFailedError &&
        !lock_->getLockInfo(&holderPid, &holderHost, &holderProgram) &&
        lock_->removeStaleLockFile() && lock_->tryLock(int(wait.count()))) {
        passCrashPoint();
        return;
    }

    switch (lock_->error()) {
    case QLockFile::LockFailedError: {
        qint64 pid = 0;
        QString host;
        QString program;
        lock_->getLockInfo(&pid, &host, &program);
        // Worded where it is shown, in the user's language; English here.
        const TextTable& english = englishTexts();
        const QStringList arguments{
            QDir::toNativeSeparators(projectDir),
            program.isEmpty() ? english.text(TextUnknownProgram) : program, QString::number(pid),
            host.isEmpty() ? english.text(TextUnknownHost) : host, QDir::toNativeSeparators(path)};
        throw AppError(AppError::Kind::ConfigurationLocked, TextBeingChanged, arguments,
                       withArguments(english.text(TextBeingChanged), arguments));
    }
    default:
        // A folder nobody can write in (a read-only file system, no permission, a full disk)
        // cannot change under this step either; the step's own write then fails naming its
        // file and the reason, which says more than a lock file could.
        if (!canTakeNewFiles(projectDir)) {
            lock_.reset();
            return;
        }
        throw AppError::inFile(path,
                               QStringLiteral("the configuration cannot be locked for writing"));
    }
}

ConfigurationLock::~ConfigurationLock() = default;

namespace {

// QLockFile warns when its file is gone; after a folder move that is expected.
void quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

} // namespace

void ConfigurationLock::releaseAfterFolderMoved(const QString& movedDir) {
    if (!lock_) return;
    QFile::remove(QDir(movedDir).filePath(QString::fromLatin1(FileName)));
    const QtMessageHandler previous = qInstallMessageHandler(quiet);
    lock_->unlock();
    qInstallMessageHandler(previous);
    lock_.reset();
}
