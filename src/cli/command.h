#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// The command-line tool's commands register themselves: each command file holds one
// static CommandRegistration, so adding a command touches no other file.
struct CliCommand {
    QString name;
    QString usage;   // one line, e.g. "get DIR [NAME...]"
    QString summary; // what it does, for --help
    // Returns the exit status: 0 success, 1 failure (message on standard error), 2 wrong usage.
    std::function<int(const QStringList& args)> run;
    // Lays out text (the PDF report): runs under a QGuiApplication on the offscreen platform.
    bool needsGui = false;
};

struct CommandRegistration {
    explicit CommandRegistration(CliCommand command);
};

const QList<CliCommand>& registeredCommands();

// Exit statuses shared by every command.
enum ExitStatus { ExitOk = 0, ExitFailure = 1, ExitUsage = 2 };

// Output helpers: UTF-8 on standard output / standard error, a newline appended.
void printOut(const QString& line);
void printErr(const QString& line);
// Prints "qs40283-cli: <message>" and the command's usage on standard error; returns ExitUsage.
int usageError(const CliCommand& command, const QString& message);
