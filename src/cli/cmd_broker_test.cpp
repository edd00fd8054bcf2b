/*
 * Registers the broker-test command with its usage line and help text, and runs it from the raw
 * argument list. It parses the options itself, takes one directory, loads that directory's
 * communication parameters and calls runBrokerTest. printStep prints each step as it ends, and a
 * summary line follows. Usage problems go through usageError with the command's own entry, which
 * self finds by name among the registered commands. Texts come from a fresh TextTable filled with
 * its defaults.
 */
#include "broker/broker_test.h"
#include "cli/command.h"
#include "params/comm_params_file.h"
#include "texts/text_table.h"
#include "workspace/named_path.h"
#include "workspace/workspace.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Declared ahead so that the registration below can name it as the run function.
int runBrokerTestCommand(const QStringList& args);

// The name here must match the name self searches for, or self reaches Q_UNREACHABLE.
const CommandRegistration registration{{
    QStringLiteral("broker-test"),
    QStringLiteral("broker-test DIR [--timeout SECONDS] [--publish] [--exact-client-id]"),
    QStringLiteral(
        "Connects to the MQTT broker of the configuration in DIR as the converter does:\n"
        "name, TCP, TLS, CONNECT, SUBSCRIBE to every subscribe rule, DISCONNECT; one line\n"
        "per step. --timeout bounds each step (default 10 s). --publish also sends the\n"
        "connection message (it reaches real systems). --exact-client-id connects with the\n"
        "configured client identifier instead of the identifier with \"-test\", which\n"
        "throws a converter connected with it off the broker and uses its stored session.\n"
        "Exit status 0 when every step passed (warnings allowed), 1 when a step failed."),
    runBrokerTestCommand,
}};

// Searches the registered commands by name; reaching the end would mean the entry above is absent,
// which is treated as impossible.
const CliCommand& self() {
    for (const CliCommand& c : registeredCommands())
        if (c.name == QLatin1String("broker-test")) return c;
    Q_UNREACHABLE();
}

// Running has no word and yields an empty string; printStep returns before it would be used.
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
    // Running reports only mark a step in progress, so a line is printed only once the step has an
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
    // Details after the first follow on separate lines, each indented by four spaces.
    printOut(line);
    for (qsizetype i = 1; i < report.details.size(); ++i)
        printOut(QStringLiteral("    ") + report.details[i]);
}

int runBrokerTestCommand(const QStringList& args) {
    QString dir;
    BrokerTestOptions options;
    // Arguments are read left to right: known flags first, then unknown options, then the first
    // plain argument is the directory, and a second plain argument is refused.
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QLatin1String("--publish")) {
            options.publish = true;
        } else if (a == QLatin1String("--exact-client-id")) {
            options.exactClientId = true;
        } else if (a == QLatin1String("--timeout")) {
            bool ok = false;
            // The value is the next argument; a missing or non-numeric value leaves ok false. For
            // example, "--timeout 5" gives 5000 ms.
            const int seconds = i + 1 < args.size() ? args[i + 1].toInt(&ok) : 0;
            if (!ok || seconds < 1 || seconds > 3600)
                return usageError(self(),
                                  QStringLiteral("--timeout takes whole seconds, 1 to 3600"));
            options.stepTimeoutMs = seconds * 1000;
            // Skips the value consumed above so that it is not taken as the directory.
            ++i;
        } else if (a.startsWith(QLatin1String("--"))) {
            return usageError(self(), QStringLiteral("unknown option %1").arg(a));
        } else if (dir.isEmpty()) {
            // Only the first plain argument is kept, resolved at once into the path that is tested
            // below.
            dir = resolvedPath(a);
        } else {
            return usageError(self(), QStringLiteral("only one directory is tested"));
        }
    }
    if (dir.isEmpty())
        return usageError(self(), QStringLiteral("the configuration directory is missing"));
    // A path that is not a folder gets a message and ExitFailure rather than a usage error.
    if (!QFileInfo(dir).isDir()) {
        printErr(QStringLiteral("qs40283-cli: %1: no such configuration directory")
                     .arg(QDir::toNativeSeparators(dir)));
        return ExitFailure;
    }

    // Loads the default texts, which word the step names and the summary.
    TextTable texts;
    texts.loadDefaults();
    const BrokerTestInput input =
        brokerTestInput(dir, loadCommParams(ProjectFiles::of(dir).parGen));
    const BrokerTestResult result = runBrokerTest(
        input, options, texts, [&](const BrokerStepReport& r) { printStep(r, texts); });
    printOut(brokerTestSummary(result, texts));
    // Only a Passed end gives status 0; every other end is ExitFailure.
    return result.end == BrokerTestEnd::Passed ? ExitOk : ExitFailure;
}

} // namespace
