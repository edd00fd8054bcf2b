#include "cli/configuration_gate.h"

#include "cli/command.h"
#include "configuration/broker_readiness.h"
#include "configuration/configuration_checks.h"
#include "texts/text_table.h"

namespace {

QString stepName(FixingStep step) {
    return step == FixingStep::Communication ? QStringLiteral("step 2, Set Communication")
                                             : QStringLiteral("step 3, MQTT Set Topic");
}

} // namespace

bool configurationMayBeCompiled(const ConfigurationSnapshot& configuration, bool force,
                                const TextTable& texts) {
    const auto failure = configurationCheckFailure(configuration, texts);
    if (!failure) return true;
    printErr(QStringLiteral("qs40283-cli: %1").arg(failure->message));
    if (force) {
        printErr(QStringLiteral("qs40283-cli: compiled anyway (--force); correct this in %1")
                     .arg(stepName(failure->step)));
        return true;
    }
    printErr(QStringLiteral("qs40283-cli: nothing was written; correct this in %1 (or "
                            "compile with --force)")
                 .arg(stepName(failure->step)));
    return false;
}

void printConfigurationWarnings(const ConfigurationSnapshot& configuration,
                                const TextTable& texts) {
    const QString warning = brokerWarning(configuration.parGen.params, texts, true);
    if (!warning.isEmpty()) printErr(QStringLiteral("qs40283-cli: %1").arg(warning));
}
