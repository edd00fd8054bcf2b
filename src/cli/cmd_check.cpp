#include "cli/command.h"
#include "common/app_error.h"
#include "common/configuration_lock.h"
#include "configuration/configuration_checks.h"
#include "images/image_compiler.h"
#include "texts/text_table.h"
#include "workspace/named_path.h"

#include <QDir>
#include <QFileInfo>

namespace {

int runCheck(const QStringList& args);

const CommandRegistration registration{{
    QStringLiteral("check"),
    QStringLiteral("check DIR"),
    QStringLiteral("Runs the parameter checks on ParGen.xml and the topic checks on\n"
                   "MQTT_Set_Topic.xml of the configuration in DIR, as the editors do before\n"
                   "saving, then builds the images in memory; prints the first failure's\n"
                   "message, or OK (compile then succeeds)."),
    runCheck,
}};

const CliCommand& self() {
    for (const CliCommand& c : registeredCommands())
        if (c.name == QLatin1String("check")) return c;
    Q_UNREACHABLE();
}

int runCheck(const QStringList& args) {
    if (args.size() != 1)
        return usageError(self(), args.isEmpty()
                                      ? QStringLiteral("the configuration directory is missing")
                                      : QStringLiteral("only one directory is checked"));
    const QString dir = resolvedPath(args.first());
    if (!QFileInfo(dir).isDir()) {
        printErr(QStringLiteral("qs40283-cli: %1: no such configuration directory")
                     .arg(QDir::toNativeSeparators(dir)));
        return ExitFailure;
    }
    const ConfigurationLock lock(dir);
    const ConfigurationSnapshot configuration = readConfiguration(dir);
    TextTable texts;
    texts.loadDefaults();
    if (const auto failure = configurationCheckFailure(configuration, texts)) {
        printErr(failure->message);
        return ExitFailure;
    }
    // OK means that the compile run succeeds: the images are built in memory from the same
    // read, and anything the builder still refuses is a failure here too, worded as compile
    // words it.
    ImageCompiler compiler;
    compiler.compileImages(configuration);
    printOut(QStringLiteral("OK"));
    return ExitOk;
}

} // namespace
