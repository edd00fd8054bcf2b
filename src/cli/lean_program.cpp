#include "cli/cli_program.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

#ifdef Q_OS_WIN
#include <QProcess>
#else
#include <unistd.h>
#endif

namespace {

#ifdef Q_OS_WIN
const QString ExtraName = QStringLiteral("qs40283-cli-extra.exe");
#else
const QString ExtraName = QStringLiteral("qs40283-cli-extra");
#endif

// Beside this program (the build folder, a portable folder, Windows), else where an
// installation keeps it (QS_EXTRA_RELATIVE: from the programs' folder to the helper's).
QString extraProgram() {
    const QDir here(QCoreApplication::applicationDirPath());
    const QString beside = here.filePath(ExtraName);
#ifdef QS_EXTRA_RELATIVE
    if (!QFileInfo::exists(beside)) {
        const QString installed =
            QDir::cleanPath(here.filePath(QStringLiteral(QS_EXTRA_RELATIVE "/") + ExtraName));
        if (QFileInfo::exists(installed)) return installed;
    }
#endif
    return beside;
}

} // namespace

std::unique_ptr<QCoreApplication> makeApplication(int& argc, char** argv, const CliCommand*) {
    return std::make_unique<QCoreApplication>(argc, argv);
}

int runInExtraProgram(int argc, char** argv) {
    const QString extra = extraProgram();
#ifdef Q_OS_WIN
    Q_UNUSED(argc);
    Q_UNUSED(argv); // QProcess takes the arguments as Qt decoded them
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.setInputChannelMode(QProcess::ForwardedInputChannel);
    process.start(extra, QCoreApplication::arguments().mid(1));
    if (process.waitForFinished(-1) && process.exitStatus() == QProcess::NormalExit)
        return process.exitCode();
    // A missing program in the words of Linux's message; anything else as Qt says it.
    const QString reason = QFileInfo::exists(extra) ? process.errorString()
                                                    : QString::fromLocal8Bit(std::strerror(ENOENT));
#else
    Q_UNUSED(argc);
    // The extra program takes this process's place: the same standard streams, the same
    // process id (signals such as monitor's Ctrl+C reach it), its exit status is the command's.
    const QByteArray path = QFile::encodeName(extra);
    argv[0] = const_cast<char*>(path.constData());
    ::execv(path.constData(), argv);
    const QString reason = QString::fromLocal8Bit(std::strerror(errno));
#endif
    printErr(QStringLiteral("qs40283-cli: %1: this command's program cannot be started (%2); it "
                            "belongs beside qs40283-cli")
                 .arg(QDir::toNativeSeparators(extra), reason));
    return ExitFailure;
}
