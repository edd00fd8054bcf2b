/*
 * Writes a GSD file for a configuration folder. The folder and the target name are checked first,
 * writeConfigurationGsd does the writing, and its outcome chooses the message and the exit code.
 */
#include "cli/command.h"
#include "cli/command_args.h"
#include "cli/commands.h"
#include "common/app_error.h"
#include "common/text_index.h"
#include "operations/gsd_write.h"
#include "texts/text_table.h"
#include "workspace/named_path.h"

#include <QDir>
#include <QFileInfo>

int runGsd(const CommandArgs& args) {
    const QStringList& positional = args.positional();
    if (positional.size() != 2)
        throw UsageError{QStringLiteral("gsd takes a folder and a file name")};
    const QString dir = configurationPath(positional[0]);
    const QString file = resolvedTarget(positional[1]);
    if (!QFileInfo(dir).isDir()) throw AppError::inFile(dir, TextNotConfigurationFolder);
    if (file.isEmpty()) throw UsageError{QStringLiteral("the file name is empty")};

    // Without --force an existing target comes back as Exists and is reported on standard error
    // with a failure exit.
    const GsdWriteOutcome outcome = writeConfigurationGsd(dir, file, args.has("--force"));
    switch (outcome.end) {
    case GsdWriteEnd::NoParameters:
        printErr(QStringLiteral("qs40283-cli: %1").arg(args.texts().text(TextNoParameters)));
        return ExitFailure;
    case GsdWriteEnd::Exists:
        printErr(QStringLiteral("qs40283-cli: ") +
                 args.texts().text(TextExistsUseForce).arg(QDir::toNativeSeparators(outcome.path)));
        return ExitFailure;
    case GsdWriteEnd::Written:
        break;
    }
    // Only the Written outcome reaches here, and the written path goes to standard output.
    printOut(QDir::toNativeSeparators(outcome.path));
    return ExitOk;
}
