#include "cli/command.h"
#include "cli/command_args.h"
#include "cli/commands.h"
#include "cli/configuration_gate.h"
#include "configuration/configuration_checks.h"
#include "images/image_compiler.h"
#include "texts/text_table.h"
#include "workspace/configuration_lock.h"

int runCheck(const CommandArgs& args) {
    const QStringList& dirs = args.positional();
    if (dirs.size() != 1)
        throw UsageError{dirs.isEmpty() ? QStringLiteral("the configuration directory is missing")
                                        : QStringLiteral("only one directory is checked")};
    const QString dir = configurationDir(dirs.first());
    const ConfigurationLock lock(dir);
    const ConfigurationSnapshot configuration = readConfiguration(dir);
    if (const auto failure = configurationCheckFailure(configuration, args.texts())) {
        printErr(failure->message);
        return ExitFailure;
    }
    // OK means that the compile run succeeds: the images are built in memory from the same
    // read, and anything the builder still refuses is a failure here too, worded as compile
    // words it.
    ImageCompiler compiler;
    compiler.compileImages(configuration);
    printConfigurationWarnings(configuration, args.texts());
    printOut(QStringLiteral("OK"));
    return ExitOk;
}
