#include "workspace/configuration_lock.h"

#include "common/app_error.h"
#include "common/crash_point.h"
#include "common/durable_io.h"
#include "common/english_texts.h"
#include "common/text_index.h"
#include "workspace/workspace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

#ifndef Q_OS_WIN
#include <sys/statvfs.h>
#include <unistd.h>
#endif

namespace {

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

// What a writer killed in this configuration left is finished or rolled back before the next
// step reads or copies it: the image folder a compile was exchanging (entries of the old bin
// that were still to be moved back, its sub-folders among them, return to bin; a new bin that
// never replaced the old one goes), the temporaries of single files, a staging mark.
void finishInterruptedWrites(const QString& configurationDir) {
    if (configurationDir.isEmpty()) return;
    const ConfigurationFiles files = ConfigurationFiles::of(configurationDir);
    DurableIo::removeStaleFolders(
        files.binDir, {QFileInfo(files.bank1).fileName(), QFileInfo(files.bank2).fileName()});
    for (const QString& folder : {configurationDir, files.binDir, files.certificatesDir})
        DurableIo::removeStaleTemporaries(folder);
    // A configuration (whose name never begins with a dot, unlike a staging folder) that holds
    // a staging mark was renamed into place by a run killed just after: it is whole.
    if (!QFileInfo(configurationDir).fileName().startsWith(QLatin1Char('.')))
        DurableIo::removeQuietly(QDir(configurationDir).filePath(DurableIo::StagingMarkerName));
}

// QLockFile says on standard error that a left-over lock file has a modification time in
// the future (a clock set back, a file from another machine) before taking it over: nothing
// for the user to act on, and it would end up in the output of every command. And after a
// folder move it warns that its file is gone, which is expected then. One filter for the
// whole process, installed once (threads take locks at the same time: a handler installed
// and put back around each lock would race); other messages pass on.
thread_local bool releasingMovedLock = false;

QtMessageHandler& outerHandler() {
    static QtMessageHandler handler = nullptr;
    return handler;
}

void lockMessageFilter(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (releasingMovedLock) return;
    if (message.startsWith(QLatin1String("QLockFile:")) &&
        message.contains(QLatin1String("modification time in the future")))
        return;
    if (outerHandler()) outerHandler()(type, context, message);
}

void installLockMessageFilter() {
    static const bool installed = [] {
        outerHandler() = qInstallMessageHandler(lockMessageFilter);
        return true;
    }();
    (void)installed;
}

bool tryLockQuietly(QLockFile& lock, std::chrono::milliseconds wait) {
    installLockMessageFilter();
    return lock.tryLock(int(wait.count()));
}

// QLockFile takes over a lock file left by a dead process under a second lock file beside it
// (".rmlock", and ".rmlock.rmlock" for that one); a process killed meanwhile leaves it there
// for good. Under the configuration's lock, each whose holder has died is taken over and
// removed too, the deepest first; one whose holder lives is left alone.
void removeLeftRemovalLocks(const QString& lockPath) {
    const QFileInfo lock(lockPath);
    QStringList left = lock.dir().entryList({lock.fileName() + QStringLiteral(".rmlock*")},
                                            QDir::Files | QDir::Hidden | QDir::System);
    std::sort(left.begin(), left.end(),
              [](const QString& a, const QString& b) { return a.size() > b.size(); });
    for (const QString& name : std::as_const(left)) {
        QLockFile removal(lock.dir().filePath(name));
        removal.setStaleLockTime(StaleAfterMs);
        if (tryLockQuietly(removal, std::chrono::milliseconds(0))) removal.unlock();
    }
}

} // namespace

ConfigurationLock::ConfigurationLock(const QString& configurationDir,
                                     std::chrono::milliseconds wait) {
    wait = lockWaitFor(wait);
    const QString path = QDir(configurationDir).filePath(QString::fromLatin1(FileName));
    DurableIo::refuseLink(path);
    // QLockFile cannot read a folder and would name no holder ("process 0"): say what is there.
    if (QFileInfo(path).isDir()) throw AppError::inFile(path, TextLockIsFolder);
    lock_ = std::make_unique<QLockFile>(path);
    lock_->setStaleLockTime(StaleAfterMs);
    if (tryLockQuietly(*lock_, wait)) {
        passCrashPoint();
        removeLeftRemovalLocks(path);
        finishInterruptedWrites(configurationDir);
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
        lock_->removeStaleLockFile() && tryLockQuietly(*lock_, wait)) {
        passCrashPoint();
        removeLeftRemovalLocks(path);
        finishInterruptedWrites(configurationDir);
        return;
    }

    switch (lock_->error()) {
    case QLockFile::LockFailedError: {
        qint64 pid = 0;
        QString host;
        QString program;
        lock_->getLockInfo(&pid, &host, &program);
        // Worded where it is shown, in the user's language; English here.
        const QStringList arguments{
            QDir::toNativeSeparators(configurationDir),
            program.isEmpty() ? EnglishTexts::text(TextUnknownProgram) : program,
            QString::number(pid), host.isEmpty() ? EnglishTexts::text(TextUnknownHost) : host,
            QDir::toNativeSeparators(path)};
        throw AppError(TextBeingChanged, arguments, AppError::Kind::ConfigurationLocked);
    }
    default:
        // A folder nobody can write in (a read-only file system, no permission, a full disk)
        // cannot change under this step either; the step's own write then fails naming its
        // file and the reason, which says more than a lock file could.
        if (!canTakeNewFiles(configurationDir)) {
            lock_.reset();
            return;
        }
        throw AppError::inFile(path, TextCannotLock);
    }
}

ConfigurationLock::~ConfigurationLock() = default;

void ConfigurationLock::releaseAfterFolderMoved(const QString& movedDir) {
    if (!lock_) return;
    QFile::remove(QDir(movedDir).filePath(QString::fromLatin1(FileName)));
    installLockMessageFilter();
    releasingMovedLock = true;
    lock_->unlock();
    releasingMovedLock = false;
    lock_.reset();
}
