#pragma once

#include "workspace/named_path.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class CommandArgs;
class TextTable;

// Exit statuses shared by every command.
enum ExitStatus { ExitOk = 0, ExitFailure = 1, ExitUsage = 2 };

// One option of a command, as "--name" on the command line.
struct CliOption {
    const char* name;
    // nullptr for a switch. For an option that takes a value ("--name VALUE" or
    // "--name=VALUE"): the usage error when the value is missing, empty or refused.
    const char* valueNeeded = nullptr;
};

// One command of the tool, declared once in the command table (command_table.cpp).
struct CliCommand {
    QString name;
    QString usage;   // one line, e.g. "get DIR [NAME...]"
    QString summary; // what it does, for --help
    QList<CliOption> options;
    // Returns the exit status: 0 success, 1 failure (message on standard error), 2 wrong usage.
    // Empty in qs40283-cli for a command of qs40283-cli-extra (cli/cli_program.h).
    int (*run)(const CommandArgs& args) = nullptr;
    // Lays out text (the PDF report): runs under a QGuiApplication on the offscreen platform.
    bool needsGui = false;
    // "unknown option --x" rather than "unknown option \"--x\"", as scripts of these
    // commands have always read it.
    bool bareUnknownOption = false;
};

// Every command, in the order of the table.
const QList<CliCommand>& commandTable();
const CliCommand* commandNamed(const QString& name);

// Whether the command's arguments ask for its help: "--help" where an option may stand (not
// as the value of an option that takes one). Every command takes it.
bool commandHelpRequested(const CliCommand& command, const QStringList& args);
// The command's own help, from the table as the manual page and the completion: its usage
// line and its summary.
QString commandHelp(const CliCommand& command);

// Wrong usage of a command: thrown by the parser or a command, reported in one place (main)
// as "qs40283-cli: <message>" and the command's usage, exit status 2.
struct UsageError {
    QString message;
};

// Output helpers: UTF-8 on standard output / standard error, a newline appended.
void printOut(const QString& line);
void printErr(const QString& line);
// A value on one line that reads back unambiguously: a backslash as \\, a line break as \n,
// a tab as \t, any other control character as \xHH.
QString escapedOneLine(const QString& value);

// A configuration named on the command line, by the one rule of every command
// (cli/configuration_argument.h): a bare name is a configuration in the data folder's
// PROJECTS unless the current folder holds one of that name, any other text a path resolved
// against the current folder. For a bare name, the folder taken is said on standard error.
NamedPath namedConfiguration(const QString& typed);
// A configuration to be made (new, duplicate, import): its parent folder and name. Made from
// the configuration sourceTyped (duplicate), a bare name goes beside the source when that was
// found in the current folder.
NamedPath newConfigurationTarget(const QString& typed, const QString& sourceTyped = {});
// Its folder, to work on or read (not checked).
QString configurationPath(const QString& typed);
// An existing configuration folder; a folder that does not exist is an AppError
// "<folder>: no such configuration directory".
QString existingConfigurationDir(const QString& typed);
