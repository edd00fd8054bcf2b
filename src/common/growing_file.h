#pragma once

#include <QFile>
#include <QString>

#include <memory>

// A file written as it grows (a recording): from the start into a temporary beside its target
// (".<name>.qs40283-<process id>-<random>", removed by the next writer there if the run is
// killed), each piece appended whole as it comes, then synced and renamed into place by
// finish(), as every file of the program is. A piece that cannot be written (a full disk) is
// AppError naming the target and the system's reason; the file is then cut back to the pieces
// before it, and finish() still puts those in place. A target that is a link, a folder or an
// immutable file is refused at once. Not finished, the temporary is removed.
class GrowingFile {
public:
    explicit GrowingFile(const QString& path);
    ~GrowingFile();
    GrowingFile(const GrowingFile&) = delete;
    GrowingFile& operator=(const GrowingFile&) = delete;

    void append(const QByteArray& piece);
    void finish();

    const QString& path() const { return path_; }

private:
    QString path_;
    QString temporary_;
    std::unique_ptr<QFile> file_;
    qint64 whole_ = 0; // the bytes of the pieces written whole
    bool finished_ = false;
};
