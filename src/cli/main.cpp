#include "cli/cli_program.h"
#include "cli/cli_workspace.h"
#include "cli/command.h"
#include "cli/command_args.h"
#include "common/app_error.h"
#include "texts/error_text.h"
#include "texts/text_table.h"
#include "workspace/identity.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringDecoder>
#include <algorithm>
#include <memory>
#include <optional>

#ifdef __GLIBC__
#include <malloc.h>
#endif
#ifdef Q_OS_WIN
#include <fcntl.h>
#include <io.h>

#include <cstdio>
#endif

namespace {

void printHelp() {
    printOut(
        QStringLiteral("qs40283-cli: the configurator of the QS40283 converter, without windows."));
    printOut(QStringLiteral(
        "A configuration is named by its directory (for example PROJECTS/Plant A)."));
    printOut(QString());
    printOut(QStringLiteral(
        "usage: qs40283-cli [--data-dir DIR] [--language FILE] COMMAND [ARGUMENTS...]"));
    printOut(QStringLiteral("       qs40283-cli --version | --help | COMMAND --help"));
    printOut(QStringLiteral("  --data-dir DIR"));
    printOut(QStringLiteral(
        "      the data folder (settings, PROJECTS, MASTER, LANGUAGE, the updater and its\n"
        "      script); without it the tool's own folder when that holds the data or the\n"
        "      marker file qs40283-portable.txt, else the user's data folder"));
    printOut(QStringLiteral("  --language FILE"));
    printOut(QStringLiteral(
        "      a language file (.lng, as in LANGUAGE): every command words the messages of the\n"
        "      text table in it, English where it has no text; a file that cannot be read is a\n"
        "      failure"));
    printOut(QString());
    printOut(QStringLiteral("commands:"));
    QList<CliCommand> sorted = commandTable();
    std::sort(sorted.begin(), sorted.end(),
              [](const CliCommand& a, const CliCommand& b) { return a.name < b.name; });
    for (const CliCommand& c : sorted) {
        printOut(QStringLiteral("  qs40283-cli %1").arg(c.usage));
        for (const QString& line : c.summary.split(QLatin1Char('\n')))
            printOut(QStringLiteral("      %1").arg(line));
    }
    printOut(QString());
    printOut(QStringLiteral(
        "Exit status: 0 success, 1 failure (message on standard error), 2 wrong usage."));
}

// The options before the command; each takes a value.
constexpr const char* GlobalOptions[] = {"--data-dir", "--language"};

// A global option as "--name VALUE" (2: it takes the next argument too) or "--name=VALUE" (1);
// 0 when the argument is something else.
int globalOptionLength(const QByteArray& arg) {
    for (const char* name : GlobalOptions) {
        if (arg == name) return 2;
        if (arg.startsWith(QByteArray(name) + '=')) return 1;
    }
    return 0;
}

// The command's name in argv, after the global options ("" when there is none).
QString commandNameIn(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const int length = globalOptionLength(QByteArray(argv[i]));
        if (length == 0) return QString::fromLocal8Bit(argv[i]);
        i += length - 1;
    }
    return {};
}

// The one place a command's failures are reported.
int runCommand(const CliCommand& command, const QStringList& args) {
    try {
        return command.run(CommandArgs(command, args));
    } catch (const UsageError& e) {
        printErr(QStringLiteral("qs40283-cli: %1").arg(e.message));
        printErr(QStringLiteral("usage: qs40283-cli %1").arg(command.usage));
        return ExitUsage;
    } catch (const AppError& e) {
        // Worded here, from the text table when the error carries its entry.
        printErr(QStringLiteral("qs40283-cli: %1").arg(errorText(e, CommandArgs::toolTexts())));
        return ExitFailure;
    }
}

// The arguments as the user typed them, decoded with the file system's encoding. An argument
// that does not decode back to the same bytes (a folder or file name that is not valid
// UTF-8) cannot be opened or written under its own name, so it is refused rather than
// taken as another name.
// Where bytes stop being UTF-8: the byte at which a decoder fed one byte at a time fails.
qsizetype firstInvalidUtf8(const QByteArray& bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const QString part = decoder(bytes.sliced(i, 1));
        if (decoder.hasError()) return i;
    }
    return bytes.size() - 1; // a sequence cut at the end
}

// send's VALUE (its third argument that is no option) is a payload, not a name: it has its own
// message.
bool isSendValue(int argc, char** argv, int at) {
    if (commandNameIn(argc, argv) != QLatin1String("send")) return false;
    int positional = -1; // the command's name comes first
    for (int i = 1; i <= at; ++i) {
        const QByteArray arg(argv[i]);
        if (const int length = globalOptionLength(arg); length > 0 && positional < 0) {
            i += length - 1;
            continue;
        }
        if (!arg.startsWith("--")) ++positional;
    }
    return positional == 3 && !QByteArray(argv[at]).startsWith("--");
}

std::optional<QStringList> argumentsAsTyped(int argc, char** argv) {
    QStringList args;
    for (int i = 1; i < argc; ++i) {
        const QByteArray raw(argv[i]);
        const QString decoded = QFile::decodeName(raw);
        if (QFile::encodeName(decoded) != raw) {
            if (isSendValue(argc, argv, i))
                printErr(QStringLiteral("qs40283-cli: VALUE is not valid UTF-8 text (the byte at "
                                        "position %1); a payload is sent as UTF-8")
                             .arg(firstInvalidUtf8(raw) + 1));
            else
                printErr(QStringLiteral("qs40283-cli: \"%1\" holds bytes that are not valid in "
                                        "the file system's encoding (UTF-8); rename the file or "
                                        "folder")
                             .arg(decoded));
            return std::nullopt;
        }
        args.append(decoded);
    }
    return args;
}

} // namespace

int main(int argc, char** argv) {
#ifdef Q_OS_WIN
    // The same bytes as on Linux: a payload as it is, one "\n" per line. The C runtime's text
    // mode would put a carriage return before every line feed.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
#endif
#ifdef __GLIBC__
    // Each run reads a configuration's files one after the other, each through a few large
    // buffers (the file, its decoded text). glibc would raise its mapping threshold after the
    // first of them is freed and carve the later ones from the heap, where they stay; with the
    // threshold fixed (at its usual value) every large buffer goes back to the system when it
    // is freed, and the peak memory of a run is that of its largest step.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
    const std::unique_ptr<QCoreApplication> app =
        makeApplication(argc, argv, commandNamed(commandNameIn(argc, argv)));
    const std::optional<QStringList> typed = argumentsAsTyped(argc, argv);
    if (!typed) return ExitFailure;
    QStringList args = *typed;
    QString languageFile;
    while (!args.isEmpty()) {
        const int length = globalOptionLength(QFile::encodeName(args.first()));
        if (length == 0) break;
        const bool dataDir = args.first().startsWith(QLatin1String("--data-dir"));
        QString value;
        if (length == 1)
            value = args.first().mid(args.first().indexOf(QLatin1Char('=')) + 1);
        else if (args.size() > 1)
            value = args.at(1);
        if (value.isEmpty()) {
            printErr(dataDir ? QStringLiteral("qs40283-cli: --data-dir needs a folder")
                             : QStringLiteral("qs40283-cli: --language needs a file"));
            return ExitUsage;
        }
        if (dataDir)
            setDataDirOption(value);
        else
            languageFile = value;
        args.remove(0, length);
    }
    if (args.isEmpty()) {
        printHelp();
        return ExitUsage;
    }
    const QString name = args.takeFirst();
    if (name == QLatin1String("--help") || name == QLatin1String("-h") ||
        name == QLatin1String("help")) {
        printHelp();
        return ExitOk;
    }
    if (name == QLatin1String("--version")) {
        printOut(QStringLiteral("qs40283-cli %1").arg(Identity::ProgramVersion));
        return ExitOk;
    }
    if (const CliCommand* command = commandNamed(name)) {
        if (commandHelpRequested(*command, args)) {
            printOut(commandHelp(*command));
            return ExitOk;
        }
        if (!command->run) return runInExtraProgram(argc, argv);
        if (!languageFile.isEmpty()) {
            try {
                CommandArgs::useLanguageFile(languageFile);
            } catch (const AppError& e) {
                printErr(QStringLiteral("qs40283-cli: --language: %1").arg(e.message()));
                return ExitFailure;
            }
        }
        return runCommand(*command, args);
    }
    printErr(
        QStringLiteral("qs40283-cli: unknown command \"%1\"; see qs40283-cli --help").arg(name));
    return ExitUsage;
}
