#include "cli/cli_workspace.h"
#include "cli/command.h"
#include "cli/command_args.h"
#include "cli/commands.h"
#include "cli/configuration_gate.h"
#include "common/app_error.h"
#include "device/headless_update.h"
#include "texts/text_table.h"
#include "workspace/configuration_lock.h"
#include "workspace/named_path.h"
#include "workspace/workspace.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QThread>

#include <cstdio>
#include <memory>

namespace {

constexpr int ExitNoAnswer = 3;

// Test hook: QS40283_TEST_ECHO=noreply makes every echo request go unanswered (each one
// waiting its time-out, as on the wire), so tests reach the "device did not answer" path
// without a silent host on the network. Any other value is ignored. Only this command
// reads it; the configurator never does.
class SilentEcho : public EchoClient {
public:
    EchoOutcome echo(const QString&, int timeoutMs) override {
        QThread::msleep(static_cast<unsigned long>(qMax(timeoutMs, 0)));
        return EchoOutcome::NoReply;
    }
};

std::unique_ptr<EchoClient> echoClient() {
    if (qEnvironmentVariable("QS40283_TEST_ECHO") == QLatin1String("noreply"))
        return std::make_unique<SilentEcho>();
    return std::make_unique<IcmpEchoClient>();
}

} // namespace

int runUpdate(const CommandArgs& args) {
    UpdateRoadRequest request;
    if (args.positional().size() != 1) throw UsageError{QStringLiteral("update takes one folder")};
    if (!args.has("--ip"))
        throw UsageError{QStringLiteral("update needs the device's address: --ip ADDRESS")};
    request.address = args.value("--ip");
    if (args.has("--option")) {
        const QString option = args.value("--option");
        const QStringList options{QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")};
        if (!options.contains(option))
            throw UsageError{QStringLiteral("--option takes 0, 1 or 2, not \"%1\"").arg(option)};
        request.option = option.toInt();
    }
    request.readBack = args.has("--read-back");
    request.projectDir = resolvedPath(args.positional().first());
    if (!QFileInfo(request.projectDir).isDir())
        throw AppError::inFile(request.projectDir, QStringLiteral("is not a configuration folder"));
    // Held for the whole run, from the checks until the updater has read the images: no other
    // writer (a rename, a set) changes the configuration meanwhile.
    const ConfigurationLock lock(request.projectDir);
    // A configuration that fails its checks never reaches the device; the images are built
    // from the same read that was checked.
    const ConfigurationSnapshot configuration = readConfiguration(request.projectDir);
    if (!configurationMayBeCompiled(configuration, false, args.texts())) return ExitFailure;

    // The script and the updater live in the data folder (beside the tool when portable).
    const Workspace& workspace = cliWorkspace();
    const std::unique_ptr<EchoClient> echo = echoClient();
    const HeadlessUpdateResult result =
        runHeadlessUpdate(request, configuration, workspace, *echo, [](const QString& line) {
            printOut(line);
            std::fflush(stdout); // before the updater writes to the same console
        });

    if (!result.ping.reachable) {
        if (pingFailureText(result.ping) == TextDeviceNotFound) {
            printErr(QStringLiteral("qs40283-cli: %1 %2 did not answer the echo requests")
                         .arg(args.texts().text(TextDeviceNotFound), request.address));
            return ExitNoAnswer;
        }
        printErr(QStringLiteral("qs40283-cli: %1: no echo request could be sent to \"%2\" (it "
                                "must be a dotted IPv4 address, and this user must be allowed "
                                "ICMP sockets)")
                     .arg(args.texts().text(TextCheckIpAddress), request.address));
        return ExitFailure;
    }

    const QString updater = QDir::toNativeSeparators(workspace.updaterProgram());
    if (!result.updater.started) {
        printErr(QStringLiteral("qs40283-cli: %1: the updater could not be started").arg(updater));
        return ExitFailure;
    }
    if (!result.updater.finished) {
        printOut(QStringLiteral("The updater still runs after %1 s; no longer waiting for it")
                     .arg(StartProgramLimit.count() / 1000));
        return ExitOk;
    }
    if (result.updater.crashed)
        printOut(QStringLiteral("The updater ended abnormally"));
    else
        printOut(
            QStringLiteral("The updater ended with exit status %1").arg(result.updater.exitCode));
    return ExitOk;
}
