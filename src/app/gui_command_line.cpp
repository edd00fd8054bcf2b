/*
 * Reads the GUI program's command line in two passes. answerWithoutWindows scans the raw argv
 * before any window system starts, skips the word after --data-dir, and answers --version or
 * --help on stdout. parse then reads the list Qt leaves once it has removed its own options, fills
 * dataDir or archive, and stops at the first problem with a wrongUsage text. On Windows,
 * attachParentConsole reopens stdout and stderr on the starting console only when standard output
 * is not already a usable handle.
 */
#include "gui_command_line.h"

#include "workspace/identity.h"

#include <QDir>
#include <QFileInfo>

#include <cstdio>
#include <cstring>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace {

// Matched both as a separate word followed by its folder and as the prefix of "--data-dir=DIR".
const QString DataDirOption = QStringLiteral("--data-dir");

// Writes the UTF-8 bytes as given and adds no newline, so every text passed here ends with its
// own.
void print(std::FILE* stream, const QString& text) {
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, bytes.size(), stream);
}

} // namespace

void attachParentConsole() {
#ifdef Q_OS_WIN
    // Streams the caller redirected (to a file or a pipe) are used as they are.
    const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    // A valid handle of a known file type means the caller redirected output, and it is left as it
    // is.
    if (output != nullptr && output != INVALID_HANDLE_VALUE &&
        GetFileType(output) != FILE_TYPE_UNKNOWN)
        return;
    // AttachConsole fails when the parent has no console, and then neither stream is reopened.
    if (AttachConsole(ATTACH_PARENT_PROCESS)) {
        std::FILE* reopened = nullptr;
        freopen_s(&reopened, "CONOUT$", "w", stdout);
        freopen_s(&reopened, "CONOUT$", "w", stderr);
    }
#endif
}

GuiCommandLine GuiCommandLine::parse(const QStringList& arguments) {
    GuiCommandLine line;
    // Starts at 1 to skip the program's own name.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        if (argument == DataDirOption) {
            // "--data-dir" as the last argument has no folder to take, e.g. ["qs40283",
            // "--data-dir"].
            if (++i == arguments.size()) {
                line.wrongUsage = QStringLiteral("--data-dir needs a folder");
                return line;
            }
            line.dataDir = arguments.at(i);
        } else if (argument.startsWith(DataDirOption + QLatin1Char('='))) {
            // "--data-dir=/x" gives "/x", while "--data-dir=" gives "", the same as leaving the
            // option out.
            line.dataDir = argument.mid(DataDirOption.size() + 1);
        } else if (argument.startsWith(QLatin1Char('-'))) {
            line.wrongUsage = QStringLiteral("unknown option %1").arg(argument);
            return line;
        } else if (!line.archive.isEmpty()) {
            line.wrongUsage = QStringLiteral("one archive at a time");
            return line;
        } else {
            // Resolved now: the program's current folder is not the user's later.
            line.archive = QFileInfo(argument).absoluteFilePath();
        }
    }
    return line;
}

QString guiUsage() {
    return QStringLiteral("usage: qs40283 [--data-dir DIR] [ARCHIVE]\n"
                          "       qs40283 --version | --help\n");
}

std::optional<int> answerWithoutWindows(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        // Only exact matches count, so "--data-dir --version" starts the program with a folder
        // named "--version".
        if (std::strcmp(argv[i], "--data-dir") == 0) {
            ++i; // its folder may be named anything, "--help" too
        } else if (std::strcmp(argv[i], "--version") == 0) {
            attachParentConsole();
            print(stdout, QStringLiteral("qs40283 %1\n").arg(Identity::ProgramVersion));
            return 0;
        } else if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            attachParentConsole();
            print(stdout,
                  QStringLiteral("qs40283: the configurator of the QS40283 converter.\n\n") +
                      guiUsage() +
                      QStringLiteral(
                          "  --data-dir DIR\n"
                          "      the data folder (settings, PROJECTS, MASTER, LANGUAGE, the "
                          "updater and its\n"
                          "      script); without it the program's own folder when that holds "
                          "the data or the\n"
                          "      marker file qs40283-portable.txt, else the user's data folder\n"
                          "  ARCHIVE\n"
                          "      a configuration archive (NAME.qs40283, or NAME.qs40283.zip or "
                          "NAME.zip exported\n"
                          "      before) to import: the program asks for the new "
                          "configuration's name, then\n"
                          "      opens it\n"
                          "  --version\n"
                          "      prints the program version\n"
                          "  --help, -h\n"
                          "      prints this help\n\n"
                          "The standard options of Qt programs (such as -platform) are "
                          "understood too.\n"
                          "The command-line tool qs40283-cli does the configurator's work "
                          "without windows.\n"));
            return 0;
        }
    }
    // Neither option appeared, so the caller goes on to start the window system.
    return std::nullopt;
}
