/*
 * Runs the broker checks for one configuration directory from parsed CommandArgs, printing one
 * line for each finished step and then a summary. The flags and the --timeout value fill
 * BrokerCheckOptions. The directory's communication parameters are passed to brokerCheckInput, and
 * runBrokerCheck calls printStep back as each step reports.
 */
#include "broker/broker_check.h"
#include "cli/command.h"
#include "cli/command_args.h"
#include "cli/commands.h"
#include "params/comm_params_file.h"
#include "texts/text_table.h"
#include "workspace/workspace.h"

namespace {

// Running has no word and yields an empty string, but printStep returns before it would use one.
QString outcomeWord(StepOutcome outcome) {
    switch (outcome) {
    case StepOutcome::Ok:
        return QStringLiteral("ok");
    case StepOutcome::Warning:
        return QStringLiteral("warning");
    case StepOutcome::Failed:
        return QStringLiteral("FAILED");
    case StepOutcome::Skipped:
        return QStringLiteral("skipped");
    case StepOutcome::Running:
        break;
    }
    return {};
}

// "Step: outcome - first detail", further details indented below.
void printStep(const BrokerStepReport& report, const TextTable& texts) {
    // Running reports only mark a step in progress; a line is printed once the step has an
    // outcome.
    if (report.outcome == StepOutcome::Running) return;
    QString line = QStringLiteral("%1: %2").arg(brokerStepName(report.step, texts),
                                                outcomeWord(report.outcome));
    // A skipped step's reason already begins with "skipped: ".
    if (report.outcome == StepOutcome::Skipped && !report.details.isEmpty())
        line = QStringLiteral("%1: %2").arg(brokerStepName(report.step, texts),
                                            report.details.first());
    else if (!report.details.isEmpty())
        line += QStringLiteral(" - ") + report.details.first();
    printOut(line);
    // Each detail after the first gets its own line, indented by four spaces.
    for (qsizetype i = 1; i < report.details.size(); ++i)
        printOut(QStringLiteral("    ") + report.details[i]);
}

} // namespace

int runBrokerCheck(const CommandArgs& args) {
    BrokerCheckOptions options;
    options.publish = args.has("--publish");
    options.exactClientId = args.has("--exact-client-id");
    // When number yields seconds, for example 30, the step timeout becomes 30000 ms; otherwise the
    // default in BrokerCheckOptions is kept.
    if (const std::optional<int> seconds = args.number("--timeout", 1, 3600))
        options.stepTimeoutMs = *seconds * 1000;
    const QStringList& dirs = args.positional();
    // Zero or two or more positional arguments are usage errors, so only the single-directory case
    // goes on.
    if (dirs.isEmpty()) throw UsageError{QStringLiteral("the configuration directory is missing")};
    if (dirs.size() > 1) throw UsageError{QStringLiteral("only one directory is tested")};
    const QString dir = existingConfigurationDir(dirs.first());

    const TextTable& texts = args.texts();
    const BrokerCheckInput input =
        brokerCheckInput(dir, loadCommParams(ConfigurationFiles::of(dir).parGen));
    const BrokerCheckResult result = runBrokerCheck(
        input, options, texts, [&](const BrokerStepReport& r) { printStep(r, texts); });
    printOut(brokerCheckSummary(result, texts));
    // Only a Passed end gives status 0; any other end gives ExitFailure.
    return result.end == BrokerCheckEnd::Passed ? ExitOk : ExitFailure;
}
