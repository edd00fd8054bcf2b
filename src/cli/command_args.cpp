/*
 * Splits a command's argument list into the options that command declares and positional words,
 * keeping each option's value in a hash and the rest in order. Errors are reported as UsageError,
 * worded from the option's valueNeeded message. number() turns a stored value into a bounded
 * integer. The same file keeps the one process-wide text table; useLanguageFile applies a language
 * file over it in place, so toolTexts and texts() both see the result.
 */
#include "cli/command_args.h"
#include "common/text_index.h"

#include "common/app_error.h"
#include "common/file_read.h"
#include "texts/language_file.h"
#include "texts/text_table.h"
#include "workspace/named_path.h"

namespace {

// A function-local static, built on the first call and then shared. toolTexts and useLanguageFile
// both go through here, so the texts a language file applies land in the same table the tool reads
// from.
TextTable& toolTable() {
    static TextTable table = TextTable::englishOnDemand();
    return table;
}

// Compares the whole text, leading "--" included, against each declared name in table order.
// Returns a pointer into command.options, or nullptr when the command does not declare the name.
const CliOption* declaredOption(const CliCommand& command, const QString& name) {
    for (const CliOption& option : command.options)
        if (name == QLatin1String(option.name)) return &option;
    return nullptr;
}

} // namespace

CommandArgs::CommandArgs(const CliCommand& command, const QStringList& args) : command_(command) {
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args.at(i);
        // Only a double dash marks an option, so "-v" or a lone "-" goes to positional.
        if (!arg.startsWith(QLatin1String("--"))) {
            positional_.append(arg);
            continue;
        }
        // For "--timeout=5", equals is 9 and name is "--timeout". Without '=', the whole argument
        // is the name.
        const qsizetype equals = arg.indexOf(u'=');
        const QString name = equals < 0 ? arg : arg.left(equals);
        const CliOption* option = declaredOption(command, name);
        // A switch given a value is not a switch this command knows.
        if (!option || (!option->valueNeeded && equals >= 0))
            throw UsageError{command.bareUnknownOption
                                 ? QStringLiteral("unknown option %1").arg(arg)
                                 : QStringLiteral("unknown option \"%1\"").arg(arg)};
        // A switch is stored with an empty value. Giving it again just inserts it again, so
        // repeats pass, and has() reports only that it was there.
        if (!option->valueNeeded) {
            values_.insert(name, QString());
            continue;
        }
        // A second occurrence of a valued option is refused before its value is read. "--timeout 5
        // --timeout 6" fails on the second.
        if (values_.contains(name)) throw UsageError{QStringLiteral("%1 given twice").arg(name)};
        // The value is the next argument whatever it looks like: a file may begin with "--".
        QString value;
        // "--csv=out.csv" takes the text after '='. "--csv out.csv" consumes the next argument by
        // advancing i, so that argument is not also taken as positional. A valued option last in
        // the list leaves value empty.
        if (equals >= 0)
            value = arg.mid(equals + 1);
        else if (i + 1 < args.size())
            value = args.at(++i);
        // "--csv=" and a trailing "--csv" both end here, with the option's own message, e.g.
        // "--csv takes a file name".
        if (value.isEmpty()) throw UsageError{QString::fromLatin1(option->valueNeeded)};
        values_.insert(name, value);
    }
}

// has() being true means the constructor found the option declared, so the lookup below finds it
// again for its message. A non-number, an int overflow or a value outside min..max all fail alike.
// For example, "--timeout 0" with min 1 gives "--timeout takes whole seconds, 1 to 3600".
std::optional<int> CommandArgs::number(const char* option, int min, int max) const {
    if (!has(option)) return std::nullopt;
    bool ok = false;
    const int n = value(option).toInt(&ok);
    if (!ok || n < min || n > max)
        throw UsageError{QString::fromLatin1(
            declaredOption(command_, QString::fromLatin1(option))->valueNeeded)};
    return n;
}

const TextTable& CommandArgs::toolTexts() {
    return toolTable();
}

// The name is resolved first, so the error names the path that was read. The table is changed only
// after the bytes have decoded as valid; a refused file leaves it as it was.
void CommandArgs::useLanguageFile(const QString& file) {
    const QString path = resolvedPath(file);
    bool valid = false;
    const QString text = decodeLanguageBytes(readWholeFile(path), &valid);
    if (!valid) throw AppError::inFile(path, TextNotLanguageFile);
    applyLanguageText(toolTable(), text);
}
