#include "cli/command.h"
#include "cli/command_args.h"
#include "cli/commands.h"
#include "cli/configuration_argument.h"
#include "common/app_error.h"
#include "common/text_index.h"
#include "texts/text_table.h"
#include "workspace/configurations.h"

#include <QDir>
#include <QFileInfo>

int runNew(const CommandArgs& args) {
    if (args.positional().size() != 1)
        throw UsageError{QStringLiteral("one new configuration directory is needed")};
    const TextTable& texts = args.texts();
    // The last name is the configuration's name, checked as typed; it is made beside the
    // folder it names, as New Configuration makes it in PROJECTS. A bare name is made in the
    // data folder's PROJECTS, which is made first when it is missing.
    const QString& typed = args.positional().first();
    const NamedPath target = newConfigurationTarget(typed);
    const QString& parent = target.parent;
    if (target.name.isEmpty())
        throw AppError(refusalMessage(CreateConfigurationResult::EmptyName, texts));
    if (isBareConfigurationName(typed)) QDir().mkpath(parent);
    if (!QFileInfo(parent).isDir())
        throw AppError::inFile(parent, QFileInfo::exists(parent) || QFileInfo(parent).isSymLink()
                                           ? TextNotAFolder
                                           : TextNoSuchFolder);
    const CreateConfigurationResult result = createConfiguration(parent, target.name);
    if (result != CreateConfigurationResult::Created)
        throw AppError(refusalMessage(result, texts, QDir(parent).filePath(target.name)));
    printOut(QDir::toNativeSeparators(QDir(parent).filePath(target.name)));
    return ExitOk;
}
