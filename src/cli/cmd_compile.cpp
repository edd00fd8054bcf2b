#include "cli/command.h"
#include "cli/command_args.h"
#include "cli/commands.h"
#include "cli/configuration_gate.h"
#include "common/app_error.h"
#include "images/image_compiler.h"
#include "operations/compile_operation.h"

#include <QDir>
#include <QFileInfo>

int runCompile(const CommandArgs& args) {
    if (args.positional().size() != 1) throw UsageError{QStringLiteral("compile takes one folder")};
    const QString dir = configurationPath(args.positional().first());
    if (!QFileInfo(dir).isDir())
        throw AppError::inFile(dir, QStringLiteral("is not a configuration folder"));
    const bool force = args.has("--force");
    ImageCompiler compiler;
    const CompileOutcome outcome = checkAndCompile(
        dir, force ? CompileMode::WriteAnyway : CompileMode::Write, args.texts(), compiler);
    if (outcome.failure) printCheckFailure(*outcome.failure, force, args.texts());
    if (!outcome.imagesBuilt) return ExitFailure;
    printConfigurationWarnings(outcome, args.texts());
    printOut(QStringLiteral("%1: %2 bytes")
                 .arg(QDir::toNativeSeparators(outcome.files.bank1))
                 .arg(outcome.paramImageBytes));
    printOut(QStringLiteral("%1: %2 bytes")
                 .arg(QDir::toNativeSeparators(outcome.files.bank2))
                 .arg(outcome.mqttImageBytes));
    return ExitOk;
}
