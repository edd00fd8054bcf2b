#include "common/durable_io.h"
#include "common/text_index.h"

#include "common/app_error.h"
#include "common/crash_point.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cerrno>
#include <cstring>
#include <limits>

#ifdef Q_OS_WIN
#include <filesystem>
#include <system_error>
#else
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#endif
#ifdef Q_OS_LINUX
#include <linux/fs.h>
#include <sys/ioctl.h>
#endif

namespace DurableIo {

namespace {

const QString TemporaryTag = QStringLiteral(".qs40283-");

[[noreturn]] void failWriting(const QString& path, int error) {
    throw AppError::inFile(path, TextCannotBeWritten, {reasonOf(error)});
}

// ".<target>.qs40283-<pid>-<6 letters or digits>": the target's name and the process id.
const QRegularExpression& temporaryPattern() {
    static const QRegularExpression pattern(
        QStringLiteral("^\\.(.+)\\.qs40283-(\\d+)-[A-Za-z0-9]{6}$"));
    return pattern;
}

bool processRuns(qint64 pid) {
    if (pid == QCoreApplication::applicationPid()) return true;
#ifdef Q_OS_WIN
    return false; // a temporary survives only a writer that was stopped
#else
    if (pid <= 0 || pid > std::numeric_limits<pid_t>::max()) return false;
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
#endif
}

bool isLink(const QString& path) {
#ifdef Q_OS_WIN
    const QFileInfo info(path);
    return info.isSymLink() || info.isJunction() || info.isShortcut();
#else
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISLNK(st.st_mode);
#endif
}

bool entryExists(const QString& path) {
#ifdef Q_OS_WIN
    return QFileInfo::exists(path) || QFileInfo(path).isSymLink();
#else
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
#endif
}

// Moves what a stale folder holds beside the files of its target back into the target, so a
// writer killed while it moved those entries loses none of them.
void rescueEntries(const QString& staleFolder, const QString& target, const QStringList& keepOut) {
    if (isLink(target) || !QFileInfo(target).isDir()) return;
    const QStringList entries =
        QDir(staleFolder)
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& name : entries) {
        const QString destination = target + QLatin1Char('/') + name;
        if (keepOut.contains(name) || temporaryPattern().match(name).hasMatch() ||
            entryExists(destination))
            continue;
        QFile::rename(staleFolder + QLatin1Char('/') + name, destination);
    }
}

#ifndef Q_OS_WIN
[[noreturn]] void failAndRemove(int fd, const QByteArray& native, const QString& target,
                                int error) {
    ::close(fd);
    ::unlink(native.constData());
    failWriting(target, error);
}

// A new file at path, opened for writing; on failure AppError names target. Its mode is
// modeFrom's when that file exists, else the umask's; at most 0600 with FileAccess::OwnerOnly.
int createFile(const QString& path, const QString& target, const QString& modeFrom,
               FileAccess access) {
    const QByteArray native = QFile::encodeName(path);
    const bool ownerOnly = access == FileAccess::OwnerOnly;
    // A secret is never readable by others, not even while it is being written.
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                          ownerOnly ? 0600 : 0666); // a shared file takes the umask, as any new one
    if (fd < 0) failWriting(target, errno);
    struct stat previous;
    const bool replaces = ::stat(QFile::encodeName(modeFrom).constData(), &previous) == 0;
    int error = 0;
    if (replaces && !ownerOnly && ::fchmod(fd, previous.st_mode & 07777) != 0) error = errno;
    // Set explicitly: a umask such as 0277 would otherwise leave the owner unable to write.
    if (!error && ownerOnly && ::fchmod(fd, replaces ? previous.st_mode & 0600 : 0600) != 0)
        error = errno;
    if (error) failAndRemove(fd, native, target, error);
    return fd;
}

void writeAll(int fd, const QString& path, const QString& target, const QByteArray& data) {
    const char* next = data.constData();
    qint64 left = data.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, next, size_t(left));
        if (written < 0) {
            if (errno == EINTR) continue;
            failAndRemove(fd, QFile::encodeName(path), target, errno);
        }
        if (written == 0) failAndRemove(fd, QFile::encodeName(path), target, ENOSPC);
        next += written;
        left -= written;
    }
}

void startWriteback(int fd) {
#ifdef Q_OS_LINUX
    ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE); // a hint: fsync still waits for it all
#else
    Q_UNUSED(fd);
#endif
}

void syncAndClose(int fd, const QString& path, const QString& target) {
    if (::fsync(fd) != 0) failAndRemove(fd, QFile::encodeName(path), target, errno);
    passCrashPoint();
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(QFile::encodeName(path).constData());
        failWriting(target, error);
    }
}
#endif

} // namespace

QString reasonOf(int error) {
    QString text = QString::fromLocal8Bit(std::strerror(error));
    if (!text.isEmpty()) text[0] = text.at(0).toLower();
    return text;
}

QString newTemporaryName(const QString& targetName) {
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString random;
    for (int i = 0; i < 6; ++i)
        random +=
            QLatin1Char(letters[QRandomGenerator::global()->bounded(int(sizeof letters) - 1)]);
    return QLatin1Char('.') + targetName + TemporaryTag +
           QString::number(QCoreApplication::applicationPid()) + QLatin1Char('-') + random;
}

namespace {

// The stale temporaries in folder: each one's path and the name of its target.
QList<std::pair<QString, QString>> staleTemporaries(const QString& folder) {
    QList<std::pair<QString, QString>> stale;
    const QStringList entries = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden |
                                                       QDir::System | QDir::NoDotAndDotDot);
    for (const QString& name : entries) {
        const QRegularExpressionMatch match = temporaryPattern().match(name);
        if (match.hasMatch() && !processRuns(match.captured(2).toLongLong()))
            stale.append({folder + QLatin1Char('/') + name, match.captured(1)});
    }
    return stale;
}

bool isFolder(const QString& path) {
    return !isLink(path) && QFileInfo(path).isDir();
}

} // namespace

void removeStaleTemporaries(const QString& folder) {
    for (const auto& [path, target] : staleTemporaries(folder))
        if (!isFolder(path)) removeQuietly(path);
}

void removeStaleFolders(const QString& folder, const QStringList& keepOut) {
    const QFileInfo info(folder);
    for (const auto& [path, target] : staleTemporaries(info.absolutePath())) {
        if (target != info.fileName() || !isFolder(path)) continue;
        rescueEntries(path, folder, keepOut);
        removeTreeQuietly(path);
    }
}

namespace {

bool isPlainFile(const QString& path) {
#ifdef Q_OS_WIN
    const QFileInfo info(path);
    return !info.isSymLink() && info.isFile();
#else
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
#endif
}

// A folder this program made for a new configuration: it holds the staging mark, or, when its
// writer was killed before or while marking it (or its removal after the mark went), nothing
// at all or nothing but the mark's temporaries.
bool isMarkedStagingFolder(const QString& path) {
    if (isPlainFile(path + QLatin1Char('/') + StagingMarkerName)) return true;
    const QStringList entries =
        QDir(path).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& name : entries) {
        const QRegularExpressionMatch match = temporaryPattern().match(name);
        if (!match.hasMatch() || match.captured(1) != StagingMarkerName) return false;
    }
    return true;
}

} // namespace

void removeStaleStagingFolders(const QString& folder) {
    for (const auto& [path, target] : staleTemporaries(folder))
        if (isFolder(path) && isMarkedStagingFolder(path)) removeStagingFolder(path);
}

void removeStagingFolder(const QString& path) {
    if (isLink(path)) {
        QFile::remove(path);
        return;
    }
    const QDir dir(path);
    for (const QString& name :
         dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        if (name == StagingMarkerName) continue;
        const QString entry = dir.filePath(name);
        if (isFolder(entry))
            QDir(entry).removeRecursively();
        else
            QFile::remove(entry);
        passCrashPoint();
    }
    QFile::remove(dir.filePath(StagingMarkerName));
    passCrashPoint();
    QDir().rmdir(path);
    passCrashPoint();
}

void refuseLink(const QString& path) {
    if (isLink(path)) throw AppError::inFile(path, TextIsSymbolicLink);
}

void checkReplaceable(const QString& path) {
    refuseLink(path);
#ifdef Q_OS_WIN
    const QFileInfo info(path);
    if (info.isDir()) throw AppError::inFile(path, TextCannotWriteIsDirectory);
    if (info.exists() && !info.isFile()) throw AppError::inFile(path, TextCannotWriteNotPlainFile);
    // A rename would replace a file with the read-only attribute too; the user set it to keep
    // the file as it is.
    if (info.exists() && !info.isWritable()) throw AppError::inFile(path, TextCannotWriteReadOnly);
#else
    struct stat st;
    const QByteArray native = QFile::encodeName(path);
    if (::lstat(native.constData(), &st) != 0) {
        if (errno == ENOENT) return;
        failWriting(path, errno);
    }
    if (S_ISDIR(st.st_mode)) failWriting(path, EISDIR);
    if (!S_ISREG(st.st_mode)) throw AppError::inFile(path, TextCannotWriteNotPlainFile);
#ifdef Q_OS_LINUX
    // A rename would replace an immutable file's name in a folder that allows it; the user
    // marked the file so that it stays, so it does.
    const int fd = ::open(native.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    int flags = 0;
    const bool fixed = fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 &&
                       (flags & (FS_IMMUTABLE_FL | FS_APPEND_FL)) != 0;
    if (fd >= 0) ::close(fd);
    if (fixed) throw AppError::inFile(path, TextCannotWriteImmutable, {reasonOf(EPERM)});
#endif
    // A rename replaces a file whatever its own mode; a file its user may not write (or, for
    // the administrator, that nobody may write) was made read-only to keep it as it is. A
    // read-only file system is named as such.
    const auto readOnly = [&](int error) {
        throw AppError::inFile(path, TextCannotWriteReadOnlyBecause, {reasonOf(error)});
    };
    if (::access(native.constData(), W_OK) != 0) {
        const int error = errno;
        if (error == EROFS) failWriting(path, error);
        readOnly(error);
    }
    if ((st.st_mode & 0222) == 0) readOnly(EACCES);
#endif
}

QString writeTemporary(const QString& folder, const QString& target, const QByteArray& data,
                       const QString& modeFrom, FileAccess access) {
    const QString temporary =
        folder + QLatin1Char('/') + newTemporaryName(QFileInfo(target).fileName());
#ifdef Q_OS_WIN
    Q_UNUSED(modeFrom);
    Q_UNUSED(access);
    QFile file(temporary);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        throw AppError::inFile(target, TextCannotBeWritten, {file.errorString()});
    if (file.write(data) != data.size() || !file.flush()) {
        const QString reason = file.errorString();
        file.close();
        removeQuietly(temporary);
        throw AppError::inFile(target, TextCannotBeWritten, {reason});
    }
    file.close();
    if (file.error() != QFileDevice::NoError) {
        removeQuietly(temporary);
        throw AppError::inFile(target, TextCannotBeWritten, {file.errorString()});
    }
    passCrashPoint();
#else
    const int fd = createFile(temporary, target, modeFrom, access);
    writeAll(fd, temporary, target, data);
    passCrashPoint();
    syncAndClose(fd, temporary, target);
#endif
    return temporary;
}

void writeNewFiles(const QString& folder, const QList<FileToWrite>& files,
                   const QString& targetFolder, FileAccess access) {
#ifdef Q_OS_WIN
    for (const FileToWrite& file : files)
        renameOver(writeTemporary(folder, targetFolder + QLatin1Char('/') + file.name, file.data,
                                  QString(), access),
                   folder + QLatin1Char('/') + file.name);
#else
    struct Written {
        int fd;
        QString path;
        QString target;
    };
    QList<Written> written;
    try {
        for (const FileToWrite& file : files) {
            const QString path = folder + QLatin1Char('/') + file.name;
            const QString target = targetFolder + QLatin1Char('/') + file.name;
            const int fd = createFile(path, target, target, access);
            writeAll(fd, path, target, file.data); // closes and removes the file when it fails
            written.append({fd, path, target});
            startWriteback(fd);
            passCrashPoint();
        }
        while (!written.isEmpty()) {
            const Written file = written.takeFirst();
            syncAndClose(file.fd, file.path, file.target); // the same on failure
        }
    } catch (const AppError&) {
        for (const Written& open : written) {
            ::close(open.fd);
            ::unlink(QFile::encodeName(open.path).constData());
        }
        throw;
    }
#endif
    passCrashPoint();
}

void makeFolder(const QString& path, const QString& target, FileAccess access) {
#ifdef Q_OS_WIN
    Q_UNUSED(access);
    if (!QDir().mkdir(path)) throw AppError::inFile(target, TextCannotWriteNoFolder);
#else
    const QByteArray native = QFile::encodeName(path);
    const bool ownerOnly = access == FileAccess::OwnerOnly;
    if (::mkdir(native.constData(), ownerOnly ? 0700 : 0777) != 0)
        throw AppError::inFile(target, TextFolderCannotBeCreated, {reasonOf(errno)});
    if (ownerOnly && ::chmod(native.constData(), 0700) != 0) {
        const int error = errno;
        ::rmdir(native.constData());
        throw AppError::inFile(target, TextFolderCannotBeCreated, {reasonOf(error)});
    }
#endif
    passCrashPoint();
}

void narrowFolder(const QString& folder, FileAccess access) {
#ifdef Q_OS_WIN
    Q_UNUSED(folder);
    Q_UNUSED(access);
#else
    if (access != FileAccess::OwnerOnly) return;
    const QByteArray native = QFile::encodeName(folder);
    struct stat st;
    if (::lstat(native.constData(), &st) != 0 || !S_ISDIR(st.st_mode)) return;
    // Not ours, or on a read-only medium: the files inside are owner-only all the same.
    if ((st.st_mode & 077) != 0) ::chmod(native.constData(), st.st_mode & 0700);
#endif
}

void renameOver(const QString& from, const QString& to) {
#ifdef Q_OS_WIN
    std::error_code error;
    std::filesystem::rename(from.toStdWString(), to.toStdWString(), error);
    if (error)
        throw AppError::inFile(to, TextCannotBeWritten, {QString::fromLocal8Bit(error.message())});
#else
    if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        failWriting(to, errno);
#endif
    passCrashPoint();
}

int folderSyncError(const QString& folder) {
#ifdef Q_OS_WIN
    Q_UNUSED(folder); // Windows keeps a rename's folder entry with the file
    return 0;
#else
    if (folderSyncFaultDue()) return EIO; // the test build's fault point
    const int fd =
        ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return 0; // the files themselves are on disk; the rename is as safe as the system
    const int result = ::fsync(fd);
    const int error = errno;
    ::close(fd);
    return result != 0 && error != EINVAL && error != EROFS ? error : 0;
#endif
}

void syncFolder(const QString& folder) {
    if (const int error = folderSyncError(folder))
        throw AppError::inFile(folder, TextCannotBeSynced, {reasonOf(error)});
    passCrashPoint();
}

void confirmPlaced(const QString& folder, const QString& placed) {
    if (const int error = folderSyncError(folder))
        throw AppError::inFile(placed, TextPlacedNotConfirmed, {reasonOf(error)});
    passCrashPoint();
}

void removeQuietly(const QString& path) {
    QFile::remove(path);
}

void removeTreeQuietly(const QString& path) {
    if (isLink(path)) {
        QFile::remove(path);
        return;
    }
    QDir(path).removeRecursively();
    passCrashPoint();
}

} // namespace DurableIo
