#include "cli/command.h"
#include "cli/command_args.h"
#include "cli/commands.h"
#include "cli/configuration_gate.h"
#include "common/app_error.h"
#include "images/image_compiler.h"
#include "workspace/configuration_lock.h"
#include "workspace/named_path.h"
#include "workspace/workspace.h"

#include <QDir>
#include <QFileInfo>

int runCompile(const CommandArgs& args) {
    if (args.positional().size() != 1) throw UsageError{QStringLiteral("compile takes one folder")};
    const QString dir = resolvedPath(args.positional().first());
    if (!QFileInfo(dir).isDir())
        throw AppError::inFile(dir, QStringLiteral("is not a configuration folder"));
    // The checks and the images come from one read, under the lock.
    const ConfigurationLock lock(dir);
    const ConfigurationSnapshot configuration = readConfiguration(dir);
    if (!configurationMayBeCompiled(configuration, args.has("--force"), args.texts()))
        return ExitFailure;
    ImageCompiler compiler;
    compiler.compileImages(configuration);
    compiler.writeImageFiles();
    printConfigurationWarnings(configuration, args.texts());
    const ProjectFiles& files = configuration.files;
    printOut(QStringLiteral("%1: %2 bytes")
                 .arg(QDir::toNativeSeparators(files.bank1))
                 .arg(compiler.paramImageBytes().size()));
    printOut(QStringLiteral("%1: %2 bytes")
                 .arg(QDir::toNativeSeparators(files.bank2))
                 .arg(compiler.mqttImageBytes().size()));
    return ExitOk;
}
