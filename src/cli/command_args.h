#pragma once

#include "cli/command.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

class TextTable;

// A command's arguments, split by the one option parser: the options the command declares
// (each at most once with a value; a switch may repeat), everything else positional in order.
// An unknown "--..." argument is a UsageError.
class CommandArgs {
public:
    CommandArgs(const CliCommand& command, const QStringList& args);

    const QStringList& positional() const { return positional_; }
    bool has(const char* option) const { return values_.contains(QLatin1String(option)); }
    // The option's value; empty when it was not given (a given value is never empty).
    QString value(const char* option) const { return values_.value(QLatin1String(option)); }
    // The option's value as a whole number from min to max; nullopt when it was not given. A
    // value outside is a UsageError with the option's valueNeeded.
    std::optional<int> number(const char* option, int min, int max) const;
    // The texts of the run (toolTexts).
    const TextTable& texts() const { return toolTexts(); }

    // The texts the tool words its lines and messages in: English, loaded once for the run,
    // with the language file of the global option --language applied over it.
    static const TextTable& toolTexts();
    // Applies FILE of --language to toolTexts, before the command runs. A file that cannot be
    // read, or whose byte-order mark names an encoding its bytes do not follow, is an AppError
    // naming it: a file the user names must be the language it claims to be.
    static void useLanguageFile(const QString& file);

private:
    const CliCommand& command_;
    QStringList positional_;
    QHash<QString, QString> values_;
};
