/*
 * Builds documentation from the command table: the roff COMMANDS section of the manual page and a
 * bash completion script. CommandUsage::of reads a usage line word by word to find the positional
 * arguments, whether the last one repeats, and the value word each option takes. bashCompletion
 * turns those words into completion actions per argument place and per option value.
 * manualCommands sets each usage line and summary in roff. Both walk the commands in name order
 * through commandsByName, and all text they emit passes through roffText or is shell code.
 */
#include "cli/command_docs.h"

#include <QRegularExpression>

#include <algorithm>

namespace {

// A word of a usage line without its brackets and its repeat mark.
QString bareWord(QString word) {
    // Examples: "[NAME...]" gives "NAME", "[--timeout" gives "--timeout", and "SECONDS]" gives
    // "SECONDS". After the brackets go, "...]" ends with "...", so it is chopped too.
    word.remove(QLatin1Char('['));
    word.remove(QLatin1Char(']'));
    if (word.endsWith(QLatin1String("..."))) word.chop(3);
    return word;
}

bool isOption(const QString& word) {
    return word.startsWith(QLatin1String("--"));
}

// roff text: backslashes kept, options' dashes as minus signs, a leading dot or quote
// neutralised, everything beyond ASCII as a named character.
QString roffText(const QString& text) {
    // A dash becomes \- when it starts "--" or follows another dash, so both dashes of "--force"
    // are escaped while the one in "broker-test" or "A-B" stays plain. Each UTF-16 unit above 0x7e
    // becomes \[uXXXX]; for example '¶' (U+00B6) gives \[u00B6].
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\\')
            out += QStringLiteral("\\e");
        else if (c == u'-' &&
                 (text.mid(i, 2) == QLatin1String("--") || (i > 0 && text.at(i - 1) == u'-')))
            out += QStringLiteral("\\-");
        else if (c.unicode() > 0x7e)
            out += QStringLiteral("\\[u%1]").arg(
                QString::number(c.unicode(), 16).toUpper().rightJustified(4, QLatin1Char('0')));
        else
            out += c;
    }
    // A roff line beginning with '.' or '\'' would be read as a request; a leading \& makes it
    // plain text.
    if (out.startsWith(QLatin1Char('.')) || out.startsWith(QLatin1Char('\'')))
        out.prepend(QStringLiteral("\\&"));
    return out;
}

// The usage line in roff: the command's own words bold, the values to type italic.
QString roffUsage(const QString& usage) {
    // Text between words (spaces, brackets, '|') is escaped only. Each word is italic when its
    // first character is an upper-case letter, else bold. "check DIR" becomes "\fBcheck\fR
    // \fIDIR\fR", while "0|1|2" is bold because digits are not upper case.
    static const QRegularExpression word(QStringLiteral("[A-Za-z0-9_.=-]+"));
    QString out;
    qsizetype done = 0;
    for (const QRegularExpressionMatch& match : word.globalMatch(usage)) {
        out += roffText(usage.mid(done, match.capturedStart() - done));
        const QString text = match.captured();
        const bool value = text.at(0).isUpper();
        out += (value ? QStringLiteral("\\fI") : QStringLiteral("\\fB")) + roffText(text) +
               QStringLiteral("\\fR");
        done = match.capturedEnd();
    }
    // The text after the last word, such as a closing "]", is appended escaped.
    return out + roffText(usage.mid(done));
}

// The bash that completes one argument or option value described by a usage word: a choice
// of words, a folder, a file (of the extension the word names), or nothing for a value to
// type.
QString completionOf(const QString& word) {
    // "export|import" becomes compgen -W "export import". The same holds for an option value such
    // as "0|1|2".
    if (word.contains(QLatin1Char('|')))
        return QStringLiteral("COMPREPLY=($(compgen -W \"%1\" -- \"$cur\"))")
            .arg(word.split(QLatin1Char('|')).join(QLatin1Char(' ')));
    // The prefix test covers DIR, DIR1, DIR2 and "DIR/bin" alike.
    if (word.startsWith(QLatin1String("DIR")) || word == QLatin1String("SRC") ||
        word == QLatin1String("DST"))
        return QStringLiteral("_filedir -d");
    // "FILE.zip" gives "_filedir zip", limiting completion to that extension. A plain "FILE" or
    // "FILE.pdf" with no usable extension falls to the first branch only when no dot is present.
    if (word.startsWith(QLatin1String("FILE"))) {
        const qsizetype dot = word.lastIndexOf(QLatin1Char('.'));
        return dot < 0 ? QStringLiteral("_filedir")
                       : QStringLiteral("_filedir ") + word.mid(dot + 1);
    }
    // ":" is the shell's no-op, so words such as SECONDS, NAME=VALUE or TEMPLATE offer nothing.
    return QStringLiteral(":");
}

// The options of a command as they stand in the table, in order, and --help, which every
// command takes.
QStringList optionNames(const CliCommand& command) {
    QStringList names;
    for (const CliOption& option : command.options)
        names.append(QString::fromLatin1(option.name));
    names.append(QStringLiteral("--help"));
    return names;
}

} // namespace

// Word 0 is the command's name and is skipped. An option opens a pending value unless its raw word
// ends with ']'. "[--timeout SECONDS]" maps "--timeout" to "SECONDS", while "[--publish]" takes
// none. "[--update --option 0|1|2]" leaves "--update" pending until "--option" replaces it, so
// "--option" gets "0|1|2".
CommandUsage CommandUsage::of(const CliCommand& command) {
    CommandUsage usage;
    const QStringList words = command.usage.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QString pendingOption; // an option whose value may follow
    for (qsizetype i = 1; i < words.size(); ++i) {
        const QString& raw = words.at(i);
        const QString word = bareWord(raw);
        if (isOption(word)) {
            pendingOption = raw.endsWith(QLatin1Char(']')) ? QString() : word;
            continue;
        }
        if (!pendingOption.isEmpty()) {
            usage.optionValues.insert(pendingOption, word);
            pendingOption.clear();
            continue;
        }
        // lastArgumentRepeats is rewritten for every positional word, so only the final one's mark
        // counts. "get DIR [NAME...]" gives arguments DIR and NAME with repeats true.
        usage.arguments.append(word);
        usage.lastArgumentRepeats =
            raw.endsWith(QLatin1String("...")) || raw.endsWith(QLatin1String("...]"));
    }
    return usage;
}

// Sorts a copy with QString's case-sensitive ordering; the table passed in is left unchanged.
QList<CliCommand> commandsByName(const QList<CliCommand>& table) {
    QList<CliCommand> sorted = table;
    std::sort(sorted.begin(), sorted.end(),
              [](const CliCommand& a, const CliCommand& b) { return a.name < b.name; });
    return sorted;
}

// One lead paragraph about --help, then for each command a .TP tagged paragraph: the usage line is
// the tag and the summary is the body.
QString manualCommands(const QList<CliCommand>& table) {
    QString out = QStringLiteral(".SH COMMANDS\n") +
                  roffText(QStringLiteral("Every command takes --help: it prints the command's "
                                          "usage line and its paragraph below, and exits 0.")) +
                  QLatin1Char('\n');
    for (const CliCommand& command : commandsByName(table)) {
        out += QStringLiteral(".TP\n") + roffUsage(command.usage) + QLatin1Char('\n');
        // The summary's lines are broken for --help; the page fills its own.
        out += roffText(command.summary.split(QLatin1Char('\n')).join(QLatin1Char(' '))) +
               QLatin1Char('\n');
    }
    return out;
}

QString bashCompletion(const QList<CliCommand>& table) {
    const QList<CliCommand> commands = commandsByName(table);
    QStringList names;
    QString options;   // per command: its options and those that take a value
    QString values;    // per command and option: its value
    QString arguments; // per command and place: its argument
    for (const CliCommand& command : commands) {
        names.append(command.name);
        const CommandUsage usage = CommandUsage::of(command);
        QStringList valued;
        // Only valued options get a value branch. An option whose usage line names no value word
        // looks up "X", which completionOf answers with ":".
        for (const CliOption& option : command.options) {
            if (!option.valueNeeded) continue;
            const QString name = QString::fromLatin1(option.name);
            valued.append(name);
            values += QStringLiteral("        \"%1 %2\") %3; return ;;\n")
                          .arg(command.name, name,
                               completionOf(usage.optionValues.value(name, QStringLiteral("X"))));
        }
        // Each command's branch sets two variables: "options", with --help appended by
        // optionNames, for completing words that start with a dash; and "valued", so the script
        // can skip an option's value when it counts argument places.
        options += QStringLiteral("        %1) options=\"%2\" valued=\"%3\" ;;\n")
                       .arg(command.name, optionNames(command).join(QLatin1Char(' ')),
                            valued.join(QLatin1Char(' ')));
        // Places count from 0 and match $n in the script. For "get DIR [NAME...]", "get 0"
        // completes a folder and "get "* offers nothing for every later place.
        for (qsizetype place = 0; place < usage.arguments.size(); ++place) {
            const bool repeats = usage.lastArgumentRepeats && place == usage.arguments.size() - 1;
            // A repeated last argument takes every later place too: listed last, it is
            // matched after the places before it.
            const QString pattern = repeats
                                        ? QStringLiteral("\"%1 \"*").arg(command.name)
                                        : QStringLiteral("\"%1 %2\"").arg(command.name).arg(place);
            arguments += QStringLiteral("        %1) %2 ;;\n")
                             .arg(pattern, completionOf(usage.arguments.at(place)));
        }
    }
    // The global options --data-dir, --language, --version and --help are written here literally,
    // not taken from the table. The single multi-argument arg() fills %1 to %4 in one pass, so a
    // '%' inside the generated branches is not substituted again.
    return QStringLiteral(
               "# bash completion for qs40283-cli, made from its command table when the tool "
               "is built\n"
               "# (src/cli/command_docs.cpp)                                          "
               "-*- shell-script -*-\n"
               "\n"
               "_qs40283_cli() {\n"
               "    local cur prev words cword\n"
               "    _init_completion || return\n"
               "\n"
               "    # The command is the first word after the global options.\n"
               "    local i command=\"\" first=1\n"
               "    for ((i = 1; i < cword; i++)); do\n"
               "        case ${words[i]} in\n"
               "            --data-dir | --language) ((i++)) ;;\n"
               "            --data-dir=* | --language=*) ;;\n"
               "            *) command=${words[i]}; first=$((i + 1)); break ;;\n"
               "        esac\n"
               "    done\n"
               "\n"
               "    if [[ -z $command ]]; then\n"
               "        if [[ $prev == --data-dir ]]; then\n"
               "            _filedir -d\n"
               "        elif [[ $prev == --language ]]; then\n"
               "            _filedir\n"
               "        elif [[ $cur == -* ]]; then\n"
               "            COMPREPLY=($(compgen -W \"--data-dir --language --version --help\" -- "
               "\"$cur\"))\n"
               "        else\n"
               "            COMPREPLY=($(compgen -W \"%1\" -- \"$cur\"))\n"
               "        fi\n"
               "        return\n"
               "    fi\n"
               "\n"
               "    local options=\"\" valued=\"\"\n"
               "    case $command in\n"
               "%2"
               "        *) return ;;\n"
               "    esac\n"
               "    case \"$command $prev\" in\n"
               "%3"
               "    esac\n"
               "    if [[ $cur == -* ]]; then\n"
               "        COMPREPLY=($(compgen -W \"$options\" -- \"$cur\"))\n"
               "        return\n"
               "    fi\n"
               "\n"
               "    # The argument's place among the command's arguments, from 0 (options and "
               "their\n"
               "    # values aside).\n"
               "    local n=0\n"
               "    for ((i = first; i < cword; i++)); do\n"
               "        if [[ ${words[i]} == -* ]]; then\n"
               "            [[ \" $valued \" == *\" ${words[i]} \"* ]] && ((i++))\n"
               "        else\n"
               "            ((n++))\n"
               "        fi\n"
               "    done\n"
               "    case \"$command $n\" in\n"
               "%4"
               "    esac\n"
               "} &&\n"
               "    complete -F _qs40283_cli qs40283-cli\n"
               "\n"
               "# ex: filetype=sh\n")
        .arg(names.join(QLatin1Char(' ')), options, values, arguments);
}
