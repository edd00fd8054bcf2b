#include "cli/command.h"
#include "common/app_error.h"
#include "common/configuration_lock.h"
#include "images/image_compiler.h"
#include "workspace/workspace.h"

#include <QDir>
#include <QFileInfo>

namespace {

int runCompile(const QStringList& args);

const CliCommand Compile{
    QStringLiteral("compile"), QStringLiteral("compile DIR"),
    QStringLiteral("Compiles the configuration in DIR into DIR/bin/bank1.bin and "
                   "DIR/bin/bank2.bin.\nOn any error no file is written."),
    runCompile};

int runCompile(const QStringList& args) {
    if (args.size() != 1) return usageError(Compile, QStringLiteral("compile takes one folder"));
    const QString dir = args.first();
    if (!QFileInfo(dir).isDir())
        throw AppError::inFile(dir, QStringLiteral("is not a configuration folder"));

    const ConfigurationLock lock(dir);
    ImageCompiler compiler;
    compiler.CompileImages(dir);
    compiler.WriteImageFiles();
    const ProjectFiles files = ProjectFiles::of(dir);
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
