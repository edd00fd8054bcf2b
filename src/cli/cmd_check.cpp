#include "cli/command.h"
#include "images/configuration_checks.h"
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
                   "saving, then builds the images in memory as compile does (nothing is\n"
                   "written); prints the first failure's message, or OK."),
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
    TextTable texts;
    texts.loadDefaults();
    if (const auto failure = configurationCheckFailure(dir, texts)) {
        printErr(failure->message);
        return ExitFailure;
    }
    // What compile would refuse beyond the checks (a topic file too large for the image) is
    // not OK either: the images are built in memory, nothing is written.
    ImageCompiler().CompileImages(dir);
    printOut(QStringLiteral("OK"));
    return ExitOk;
}

} // namespace
