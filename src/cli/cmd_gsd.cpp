#include "cli/command.h"
#include "cli/command_args.h"
#include "cli/commands.h"
#include "common/app_error.h"
#include "common/text_index.h"
#include "gsd/gsd_file.h"
#include "gsd/gsd_generator.h"
#include "texts/text_table.h"
#include "workspace/configuration_lock.h"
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

    const ConfigurationLock lock(dir);
    const std::optional<QByteArray> text = gsdFileOf(dir);
    if (!text) {
        printErr(QStringLiteral("qs40283-cli: %1").arg(args.texts().text(TextNoParameters)));
        return ExitFailure;
    }
    const QString path = gsdFileName(file);
    if (QFileInfo::exists(path) && !args.has("--force")) {
        printErr(QStringLiteral("qs40283-cli: ") +
                 args.texts().text(TextExistsUseForce).arg(QDir::toNativeSeparators(path)));
        return ExitFailure;
    }
    writeGsdFile(path, *text);
    printOut(QDir::toNativeSeparators(path));
    return ExitOk;
}
