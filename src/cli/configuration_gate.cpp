/*
 * Writes to standard error, each line prefixed with the tool's name, what the checks before a
 * compile found: a failure together with the configurator step that corrects it, and the warnings
 * that stop nothing, worded from the text table.
 */
#include "cli/configuration_gate.h"

#include "cli/command.h"
#include "common/text_index.h"
#include "configuration/broker_readiness.h"
#include "configuration/overlap_warning.h"
#include "texts/text_table.h"

void printCheckFailure(const ConfigurationFailure& failure, bool forced, const TextTable& texts) {
    const QString step = texts.text(
        failure.step == FixingStep::Communication ? TextStepCommunication : TextStepTopics);
    printErr(QStringLiteral("qs40283-cli: %1").arg(failure.message));
    printErr(QStringLiteral("qs40283-cli: ") +
             texts.text(forced ? TextCompiledAnyway : TextNothingWritten).arg(step));
}

void printConfigurationWarnings(const CompileOutcome& outcome, const TextTable& texts) {
    const QString warning = brokerWarningFor(outcome.brokerFieldsMissing, texts, true);
    // An empty text means no broker field was missing, and nothing is printed.
    if (!warning.isEmpty()) printErr(QStringLiteral("qs40283-cli: %1").arg(warning));
    for (const QString& overlap : overlapWarnings(outcome.ruleOverlaps, texts))
        printErr(QStringLiteral("qs40283-cli: %1").arg(overlap));
}
