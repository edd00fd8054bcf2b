#pragma once

#include "cli/command.h"

#include <QHash>
#include <QString>
#include <QStringList>

// The manual page's commands and the bash completion, made from the command table at build
// time (docs_program.cpp), so that neither can lag behind the commands and their options.

// What a command's usage line names: its arguments in order and what each option takes.
struct CommandUsage {
    QStringList arguments;                // e.g. "export|import", "DIR", "FILE.zip", "NAME=VALUE"
    bool lastArgumentRepeats = false;     // "NAME..." or "NAME=VALUE..."
    QHash<QString, QString> optionValues; // "--timeout" -> "SECONDS"

    static CommandUsage of(const CliCommand& command);
};

// The table's commands by name, as --help lists them.
QList<CliCommand> commandsByName(const QList<CliCommand>& table);

// The manual page's COMMANDS section (roff), one tagged paragraph per command.
QString manualCommands(const QList<CliCommand>& table);

// The bash completion script of qs40283-cli.
QString bashCompletion(const QList<CliCommand>& table);
