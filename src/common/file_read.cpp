/*
 * Reads a file a user handed over into memory without following a symbolic link. On POSIX systems
 * the name is opened with openat and O_NOFOLLOW, relative to an already opened folder when one is
 * given, and its type and size are checked with fstat on that same descriptor. On Windows the name
 * is checked for links first and then read with QFile. readWholeFile and readFileInFolder both go
 * through readFileIfPresent's path. Only a missing entry yields nothing; every other failure
 * throws AppError naming the path.
 */
#include "common/file_read.h"
#include "common/text_index.h"

#include "common/app_error.h"
#include "common/durable_io.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

#ifndef Q_OS_WIN
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

[[noreturn]] void tooLarge(const QString& path, qint64 size, qint64 maxBytes) {
    throw AppError::inFile(path, TextFileTooLargeBytes,
                           {QString::number(size), QString::number(maxBytes)});
}

[[noreturn]] void cannotRead(const QString& path, const QString& reason) {
    throw AppError::inFile(path, TextCannotBeRead, {reason});
}

#ifndef Q_OS_WIN

// Owns one descriptor and closes it when it leaves scope, so a throw from readOpened still closes
// the file. A held -1 is never closed, and copying is deleted so no descriptor is closed twice.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

// O_NONBLOCK keeps the open of a FIFO from waiting for a writer; readOpened then refuses it as not
// a plain file.
constexpr int NoFollowRead = O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;

// Whether an entry of that name exists, a link or not (lstat never follows one).
bool entryExists(int folderFd, const QByteArray& name) {
    struct stat st;
    return ::fstatat(folderFd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0;
}

// Opens name (relative to folderFd) without following a link. -1 with errno ENOENT only when
// no entry of that name exists.
int openNoFollow(int folderFd, const QByteArray& name, const QString& pathForMessages, int extra) {
    const int fd = ::openat(folderFd, name.constData(), NoFollowRead | extra);
    if (fd >= 0) return fd;
    const int error = errno;
    // Linux says ELOOP for a link; some systems say EMLINK or, for O_DIRECTORY, ENOTDIR.
    if (error == ELOOP || error == EMLINK ||
        ((error == ENOTDIR || error == ENOENT) && entryExists(folderFd, name))) {
        // Only an entry that lstat shows to be a link is reported as one. A dangling link opened
        // on Linux gives ELOOP and lands here, so it is named a link rather than called absent;
        // other causes fall through.
        struct stat st;
        if (::fstatat(folderFd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISLNK(st.st_mode))
            throw AppError::inFile(pathForMessages, TextIsSymbolicLink);
    }
    // errno is set again because the stat calls above may have overwritten it.
    if (error == ENOENT) {
        errno = ENOENT;
        return -1;
    }
    cannotRead(pathForMessages, DurableIo::reasonOf(error));
}

QByteArray readOpened(int fd, const QString& path, qint64 maxBytes) {
    struct stat st;
    if (::fstat(fd, &st) != 0) cannotRead(path, DurableIo::reasonOf(errno));
    if (S_ISDIR(st.st_mode)) throw AppError::inFile(path, TextIsDirectoryNotFile);
    // A pipe or a device would block the read or never end; only plain files are read.
    if (!S_ISREG(st.st_mode)) throw AppError::inFile(path, TextIsNotPlainFile);
    if (st.st_size > maxBytes) tooLarge(path, st.st_size, maxBytes);
    // Read at most one byte more than allowed: a file that grows meanwhile is still bounded.
    QByteArray data(qMin<qint64>(st.st_size, maxBytes) + 1, Qt::Uninitialized);
    qint64 got = 0;
    for (;;) {
        if (got == data.size()) {
            if (got > maxBytes) break;
            data.resize(qMin<qint64>(got * 2, maxBytes + 1));
        }
        const ssize_t n = ::read(fd, data.data() + got, size_t(data.size() - got));
        if (n < 0) {
            // A read cut short by a signal is retried; any other error throws.
            if (errno == EINTR) continue;
            cannotRead(path, DurableIo::reasonOf(errno));
        }
        if (n == 0) break;
        got += n;
    }
    data.resize(got);
    // Reached only when the file grew past maxBytes after fstat.
    if (got > maxBytes) throw AppError::inFile(path, TextFileTooLarge, {QString::number(maxBytes)});
    return data;
}

std::optional<QByteArray> readAt(int folderFd, const QByteArray& name, const QString& path,
                                 qint64 maxBytes) {
    const Descriptor fd(openNoFollow(folderFd, name, path, 0));
    if (fd.get() < 0) return std::nullopt;
    return readOpened(fd.get(), path, maxBytes);
}

#else

// Windows: the link (or junction, or shortcut) is refused by name before the file is opened.
std::optional<QByteArray> readPlain(const QString& path, qint64 maxBytes) {
    // The link is refused before exists() is asked, so a dangling link is an error, not absent.
    DurableIo::refuseLink(path);
    const QFileInfo info(path);
    if (!info.exists()) return std::nullopt;
    if (info.isDir()) throw AppError::inFile(path, TextIsDirectoryNotFile);
    if (!info.isFile()) throw AppError::inFile(path, TextIsNotPlainFile);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) cannotRead(path, file.errorString());
    if (file.size() > maxBytes) tooLarge(path, file.size(), maxBytes);
    // Reading at most maxBytes + 1 bounds memory even if the file grew after size() was read.
    QByteArray data = file.read(maxBytes + 1);
    if (data.size() > maxBytes)
        throw AppError::inFile(path, TextFileTooLarge, {QString::number(maxBytes)});
    if (file.error() != QFileDevice::NoError) cannotRead(path, file.errorString());
    return data;
}

#endif

} // namespace

std::optional<QByteArray> readFileIfPresent(const QString& path, qint64 maxBytes) {
#ifndef Q_OS_WIN
    return readAt(AT_FDCWD, QFile::encodeName(path), path, maxBytes);
#else
    return readPlain(path, maxBytes);
#endif
}

QByteArray readWholeFile(const QString& path, qint64 maxBytes) {
    std::optional<QByteArray> data = readFileIfPresent(path, maxBytes);
    // An absent file becomes the same "cannot be read" error, worded by the system's text for
    // ENOENT.
    if (!data) cannotRead(path, DurableIo::reasonOf(ENOENT));
    return std::move(*data);
}

std::optional<QByteArray> readFileInFolder(const QString& folder, const QString& name,
                                           qint64 maxBytes) {
    const QString path = QDir(folder).filePath(name);
#ifndef Q_OS_WIN
    // The folder is opened with O_DIRECTORY and without following a link, and the file is then
    // opened relative to that descriptor, so both opens go through the same folder.
    const Descriptor folderFd(
        openNoFollow(AT_FDCWD, QFile::encodeName(folder), folder, O_DIRECTORY));
    if (folderFd.get() < 0) return std::nullopt;
    return readAt(folderFd.get(), QFile::encodeName(name), path, maxBytes);
#else
    DurableIo::refuseLink(folder);
    if (!QFileInfo(folder).isDir()) return std::nullopt;
    return readPlain(path, maxBytes);
#endif
}
