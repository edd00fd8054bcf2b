#include "cli/configuration_gate.h"

#include "cli/command.h"

namespace {

QString stepName(FixingStep step) {
    return step == FixingStep::Communication ? QStringLiteral("step 2, Set Communication")
                                             : QStringLiteral("step 3, MQTT Set Topic");
}

} // namespace

void printCheckFailure(const ConfigurationFailure& failure, bool forced) {
    printErr(QStringLiteral("qs40283-cli: %1").arg(failure.message));
    if (forced) {
        printErr(QStringLiteral("qs40283-cli: compiled anyway (--force); correct this in %1")
                     .arg(stepName(failure.step)));
        return;
    }
    printErr(QStringLiteral("qs40283-cli: nothing was written; correct this in %1 (or "
                            "compile with --force)")
                 .arg(stepName(failure.step)));
}
