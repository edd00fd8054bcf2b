#include "cli/command.h"
#include "cli/configuration_gate.h"
#include "common/app_error.h"
#include "common/configuration_lock.h"
#include "images/image_compiler.h"
#include "workspace/named_path.h"
#include "workspace/workspace.h"

#include <QDir>
#include <QFileInfo>

namespace {

int runCompile(const QStringList& args);

const CliCommand Compile{
    QStringLiteral("compile"), QStringLiteral("compile DIR [--force]"),
    QStringLiteral("Compiles the configuration in DIR into DIR/bin/bank1.bin and "
                   "DIR/bin/bank2.bin.\nFirst runs the parameter and topic checks as the "
                   "configurator's update step does:\na failure is printed and nothing is "
                   "written, unless --force compiles anyway.\nOn any error no file is "
                   "written."),
    runCompile};

int runCompile(const QStringList& args) {
    QStringList folders = args;
    const bool force = folders.removeAll(QStringLiteral("--force")) > 0;
    for (const QString& arg : folders)
        if (arg.startsWith(QLatin1String("--")))
            return usageError(Compile, QStringLiteral("unknown option \"%1\"").arg(arg));
    if (folders.size() != 1) return usageError(Compile, QStringLiteral("compile takes one folder"));
    const QString dir = resolvedPath(folders.first());
    if (!QFileInfo(dir).isDir())
        throw AppError::inFile(dir, QStringLiteral("is not a configuration folder"));
    // The checks and the images come from one read, under the lock.
    const ConfigurationLock lock(dir);
    const ConfigurationSnapshot configuration = readConfiguration(dir);
    if (!configurationMayBeCompiled(configuration, force)) return ExitFailure;
    ImageCompiler compiler;
    compiler.compileImages(configuration);
    compiler.writeImageFiles();
    const ProjectFiles& files = configuration.files;
    printOut(QStringLiteral("%1: %2 bytes")
                 .arg(QDir::toNativeSeparators(files.bank1))
                 .arg(compiler.paramImageBytes().size()));
    printOut(QStringLiteral("%1: %2 bytes")
                 .arg(QDir::toNativeSeparators(files.bank2))
                 .arg(compiler.mqttImageBytes().size()));
    return ExitOk;
}

const CommandRegistration registration(Compile);

} // namespace
