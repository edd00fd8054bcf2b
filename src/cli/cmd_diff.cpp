#include "cli/command.h"
#include "cli/command_args.h"
#include "cli/commands.h"
#include "common/app_error.h"
#include "common/text_index.h"
#include "compare/configuration_diff.h"
#include "compare/image_diff.h"
#include "texts/error_text.h"
#include "texts/text_table.h"
#include "workspace/named_path.h"

#include <QDir>
#include <QFileInfo>

namespace {

// A configuration against a folder of images (bank1.bin and bank2.bin taken from elsewhere):
// the configuration compiled in memory and both read back, in the same wording.
int diffWithImages(const QString& configuration, const QString& images) {
    try {
        const ConfigurationDiff diff =
            compareWithImages(existingConfigurationDir(configuration), images);
        for (const QString& line : diffLines(diff))
            printOut(line);
        return diff.isEmpty() ? ExitOk : ExitFailure;
    } catch (const AppError& e) {
        printErr(QStringLiteral("qs40283-cli: %1").arg(errorText(e, CommandArgs::toolTexts())));
        return ExitUsage;
    }
}

} // namespace

// Any trouble is status 2 here, so that 1 always means "different".
int runDiff(const CommandArgs& args) {
    const QStringList& dirs = args.positional();
    if (dirs.size() != 2)
        throw UsageError{QStringLiteral("two configuration directories are needed")};
    if (QFileInfo(dirs.at(1)).isDir() && isImagesFolder(dirs.at(1)))
        return diffWithImages(dirs.at(0), QFileInfo(dirs.at(1)).absoluteFilePath());
    // Named by the one rule of every command: bare names too.
    QStringList paths;
    for (const QString& typed : dirs) {
        const QString dir = configurationPath(typed);
        if (!QFileInfo(dir).isDir()) {
            printErr(QStringLiteral("qs40283-cli: ") + args.texts()
                                                           .text(TextNoSuchConfigurationDirectory)
                                                           .arg(QDir::toNativeSeparators(dir)));
            return ExitUsage;
        }
        paths.append(dir);
    }
    try {
        const ConfigurationDiff diff = compareConfigurations(paths.at(0), paths.at(1));
        for (const QString& line : diffLines(diff))
            printOut(line);
        return diff.isEmpty() ? ExitOk : ExitFailure;
    } catch (const AppError& e) {
        printErr(QStringLiteral("qs40283-cli: %1").arg(errorText(e, CommandArgs::toolTexts())));
        return ExitUsage;
    }
}
