#include "fuzz_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

namespace {

// Memory-backed where the system has it: each input is a file written anew, and a disk
// file system makes every rewrite wait for the disk.
QString scratchParent() {
    const QFileInfo shm(QStringLiteral("/dev/shm"));
    return shm.isDir() && shm.isWritable() ? shm.filePath() : QDir::tempPath();
}

} // namespace

QString scratchDir() {
    static QTemporaryDir dir(QDir(scratchParent()).filePath(QStringLiteral("qs40283-fuzz-XXXXXX")));
    if (!dir.isValid()) fuzzFailure("cannot create the scratch folder");
    return dir.path();
}

QString scratchPath(const QString& name) {
    return QDir(scratchDir()).filePath(name);
}

void writeInputFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        fuzzFailure("cannot write the input file", path);
}

void removeFile(const QString& path) {
    QFile::remove(path);
}

void fuzzFailure(const char* what, const QString& detail) {
    std::fprintf(stderr, "fuzz target: %s %s\n", what, qPrintable(detail));
    std::abort();
}
