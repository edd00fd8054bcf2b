/*
 * Sets communication parameters of a configuration from NAME=VALUE arguments. Each assignment is
 * split, its name looked up and its value tried on a throwaway CommParams, so any bad one is a
 * usage error before the folder is touched. saveParameters then applies the assignments in order
 * and saves, unless a parameter check fails or, without --force, the topic rules no longer fit.
 */
#include "cli/command.h"
#include "cli/command_args.h"
#include "cli/commands.h"
#include "common/text_index.h"
#include "operations/parameter_save.h"
#include "params/comm_params_schema.h"
#include "params/param_value_text.h"
#include "params/params_to_fill.h"
#include "texts/text_table.h"

namespace {

// The text is split at the first '=', so the value may be empty or contain further '=' characters.
struct Assignment {
    QString name;
    QString value;
};

} // namespace

int runSet(const CommandArgs& args) {
    const QStringList& given = args.positional();
    if (given.isEmpty()) throw UsageError{QStringLiteral("the configuration directory is missing")};
    if (given.size() < 2) throw UsageError{QStringLiteral("no NAME=VALUE given")};

    // Every assignment is vetted before anything is read or written.
    QList<Assignment> assignments;
    // probe starts as a default CommParams and serves only to test whether each value is accepted;
    // its contents are never saved.
    CommParams probe;
    for (const QString& arg : given.mid(1)) {
        const qsizetype equals = arg.indexOf(u'=');
        // A result of -1 (no '=') or 0 ("=5", an empty name) is refused; "a=b=c" gives the name
        // "a" and the value "b=c".
        if (equals <= 0) throw UsageError{QStringLiteral("\"%1\" is not NAME=VALUE").arg(arg)};
        const Assignment a{arg.left(equals), arg.mid(equals + 1)};
        const int position = commParamPosition(a.name);
        if (position < 0) throw UsageError{QStringLiteral("unknown parameter \"%1\"").arg(a.name)};
        if (const qsizetype at = firstControlCharacter(a.value); at >= 0)
            throw UsageError{QStringLiteral("%1: values take no control characters (%2 "
                                            "at position %3)")
                                 .arg(a.name)
                                 .arg(QStringLiteral("U+%1")
                                          .arg(a.value.at(at).unicode(), 4, 16, QLatin1Char('0'))
                                          .toUpper())
                                 .arg(at + 1)};
        // A false return means the parameter refuses this value; the message quotes it as shown to
        // users and lists what is accepted.
        if (!probe.setTextAt(position, a.value))
            throw UsageError{QStringLiteral("%1 does not take \"%2\" (it takes %3)")
                                 .arg(a.name, shownParamValue(a.name, a.value),
                                      acceptedParamValues(commParamDefs()[position]))};
        assignments.append(a);
    }

    const QString dir = existingConfigurationDir(given.first());
    const TextTable& texts = args.texts();
    const bool force = args.has("--force");
    // The editor's save: the parameter checks, then its verdict on the rules of step 3.
    const ParameterSaveOutcome outcome = saveParameters(
        dir,
        [&](CommParams& params) {
            // This runs inside saveParameters on the loaded parameters, in command-line order, so
            // a name given twice keeps its last value.
            for (const Assignment& a : assignments)
                params.setText(a.name, a.value);
        },
        force ? RuleVerdictPolicy::SaveAnyway : RuleVerdictPolicy::Refuse, texts);
    if (outcome.paramFailure) {
        printErr(outcome.paramFailure->message);
        // Every parameter still to be given, not only the first: a new configuration needs
        // them all in one `set`.
        if (!outcome.toFill.isEmpty()) printErr(fillInMessage(outcome.toFill, texts, true));
        return ExitFailure;
    }
    // With --force the broken rule is reported but the save still happens, and the command exits
    // 0; without it, nothing is saved and the exit status is 1.
    if (outcome.brokenRule) {
        printErr(QStringLiteral("qs40283-cli: %1 %2")
                     .arg(texts.text(TextTopicsNoLongerFit), outcome.brokenRule->message));
        printErr(QStringLiteral("qs40283-cli: %1")
                     .arg(texts.text(outcome.saved ? TextSavedAnyway : TextNothingSaved)));
        if (!outcome.saved) return ExitFailure;
    }
    return ExitOk;
}
