/*
 * Shared helpers of the commands: looking up a command and its help, writing lines to standard
 * output or standard error (or into the active OutputCapture), escaping a value onto one line, and
 * resolving a typed configuration name to a folder. The configuration helpers build on each other:
 * configurationPath takes the path from namedConfiguration, and existingConfigurationDir adds the
 * check that this path is a directory. For a bare name, the folder taken is reported on standard
 * error.
 */
#include "cli/command.h"
#include "common/text_index.h"

#include "cli/cli_workspace.h"
#include "cli/command_args.h"
#include "cli/configuration_argument.h"
#include "cli/output_capture.h"
#include "common/app_error.h"
#include "texts/text_table.h"
#include "workspace/named_path.h"

#include <QDir>
#include <QFileInfo>

#include <cstdio>

// A linear search over the table that returns the first exact name match, or nullptr for an
// unknown name.
const CliCommand* commandNamed(const QString& name) {
    for (const CliCommand& command : commandTable())
        if (command.name == name) return &command;
    return nullptr;
}

bool commandHelpRequested(const CliCommand& command, const QStringList& args) {
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args.at(i);
        if (arg == QLatin1String("--help")) return true;
        for (const CliOption& option : command.options)
            if (option.valueNeeded && arg == QLatin1String(option.name)) ++i; // its value
    }
    return false;
}

QString commandHelp(const CliCommand& command) {
    return QStringLiteral("usage: qs40283-cli %1\n\n%2").arg(command.usage, command.summary);
}

void printOut(const QString& line) {
    // While a capture is active, lines collect in it and nothing reaches the real stream.
    if (OutputCapture* capture = OutputCapture::current()) {
        capture->out += line + QLatin1Char('\n');
        return;
    }
    // Lines are always encoded as UTF-8, whatever the console's code page.
    const QByteArray bytes = (line + QLatin1Char('\n')).toUtf8();
    std::fwrite(bytes.constData(), 1, bytes.size(), stdout);
}

void printErr(const QString& line) {
    if (OutputCapture* capture = OutputCapture::current()) {
        capture->err += line + QLatin1Char('\n');
        return;
    }
    const QByteArray bytes = (line + QLatin1Char('\n')).toUtf8();
    std::fwrite(bytes.constData(), 1, bytes.size(), stderr);
}

QString escapedOneLine(const QString& value) {
    QString out;
    // Reserving the input size covers the common case where nothing needs escaping; each escape
    // makes the output longer.
    out.reserve(value.size());
    for (QChar c : value) {
        if (c == u'\\')
            out += QStringLiteral("\\\\");
        else if (c == u'\n')
            out += QStringLiteral("\\n");
        else if (c == u'\t')
            out += QStringLiteral("\\t");
        else if (c.category() == QChar::Other_Control)
            out += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return out;
}

namespace {

QString dataConfigurationsDir() {
    // This is passed to configurationArgument as a callable, not as a value.
    return cliWorkspace().configurationsDir; // made with the data folder when missing
}

// A bare name could mean two folders: the one taken is said on standard error (standard
// output stays the command's own).
NamedPath saidWhenBare(const QString& typed, const NamedPath& named) {
    // The tool's own text table is used because no CommandArgs is at hand here.
    if (isBareConfigurationName(typed))
        printErr(
            QStringLiteral("qs40283-cli: ") +
            CommandArgs::toolTexts()
                .text(TextBareNameFolder)
                .arg(typed, QDir::toNativeSeparators(QDir(named.parent).filePath(named.name))));
    return named;
}

} // namespace

NamedPath namedConfiguration(const QString& typed) {
    return saidWhenBare(
        typed, configurationArgument(typed, ConfigurationUse::Existing, dataConfigurationsDir));
}

NamedPath newConfigurationTarget(const QString& typed, const QString& sourceTyped) {
    // beside stays empty unless the source configuration was found in the current folder.
    const QString beside =
        isConfigurationInCurrentFolder(sourceTyped) ? QDir::currentPath() : QString();
    return saidWhenBare(
        typed, configurationArgument(typed, ConfigurationUse::New, dataConfigurationsDir, beside));
}

QString configurationPath(const QString& typed) {
    return namedConfiguration(typed).path;
}

QString existingConfigurationDir(const QString& typed) {
    const QString dir = configurationPath(typed);
    // Only the folder's existence is checked, not its contents.
    if (!QFileInfo(dir).isDir())
        throw AppError(TextNoSuchConfigurationDirectory, {QDir::toNativeSeparators(dir)});
    return dir;
}
