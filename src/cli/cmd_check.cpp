#include "cli/command.h"
#include "cli/command_args.h"
#include "cli/commands.h"
#include "cli/configuration_gate.h"
#include "images/image_compiler.h"
#include "operations/compile_operation.h"

int runCheck(const CommandArgs& args) {
    const QStringList& dirs = args.positional();
    if (dirs.size() != 1)
        throw UsageError{dirs.isEmpty() ? QStringLiteral("the configuration directory is missing")
                                        : QStringLiteral("only one directory is checked")};
    const QString dir = existingConfigurationDir(dirs.first());
    // OK means that the compile run succeeds: the images are built in memory from the same
    // read, and anything the builder still refuses is a failure here too, worded as compile
    // words it.
    ImageCompiler compiler;
    const CompileOutcome outcome =
        checkAndCompile(dir, CompileMode::CheckOnly, args.texts(), compiler);
    if (outcome.failure) {
        printErr(outcome.failure->message);
        return ExitFailure;
    }
    printConfigurationWarnings(outcome, args.texts());
    printOut(QStringLiteral("OK"));
    return ExitOk;
}
