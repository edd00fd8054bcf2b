#include "cli/command.h"

#include <cstdio>

namespace {
QList<CliCommand>& commands() {
    static QList<CliCommand> list;
    return list;
}
} // namespace

CommandRegistration::CommandRegistration(CliCommand command) {
    commands().append(std::move(command));
}

const QList<CliCommand>& registeredCommands() {
    return commands();
}

void printOut(const QString& line) {
    const QByteArray bytes = (line + QLatin1Char('\n')).toUtf8();
    std::fwrite(bytes.constData(), 1, bytes.size(), stdout);
}

void printErr(const QString& line) {
    const QByteArray bytes = (line + QLatin1Char('\n')).toUtf8();
    std::fwrite(bytes.constData(), 1, bytes.size(), stderr);
}

int usageError(const CliCommand& command, const QString& message) {
    printErr(QStringLiteral("qs40283-cli: %1").arg(message));
    printErr(QStringLiteral("usage: qs40283-cli %1").arg(command.usage));
    return ExitUsage;
}
