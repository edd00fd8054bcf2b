#include "cli/cli_workspace.h"
#include "cli/command.h"
#include "cli/configuration_gate.h"
#include "common/app_error.h"
#include "common/configuration_lock.h"
#include "device/headless_update.h"
#include "texts/text_table.h"
#include "workspace/named_path.h"
#include "workspace/workspace.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QThread>

#include <cstdio>
#include <memory>

namespace {

int runUpdate(const QStringList& args);

const CliCommand Update{
    QStringLiteral("update"),
    QStringLiteral("update DIR --ip ADDRESS [--option 0|1|2] [--read-back]"),
    QStringLiteral(
        "Updates the device at ADDRESS with the configuration in DIR, as the Update Device step\n"
        "does: runs the parameter and topic checks (a failure ends it here), compiles\n"
        "DIR/bin/bank1.bin and DIR/bin/bank2.bin, tests with ICMP echo that the\n"
        "device answers, writes Ethernet_Update.xml into the data folder and runs the\n"
        "updater found there, waiting for it up to 150 s. --option: 0 firmware + configuration\n"
        "(default), 1 firmware, 2 configuration; --read-back lets the updater read the data\n"
        "back. Exit status 0 when the updater ran, 3 when the device did not answer."),
    runUpdate};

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

QString englishText(int index) {
    return TextTable::englishDefaults().value(index);
}

int runUpdate(const QStringList& args) {
    HeadlessUpdateRequest request;
    bool haveAddress = false;
    QStringList folders;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args.at(i);
        if (arg == QLatin1String("--ip") || arg == QLatin1String("--option")) {
            if (i + 1 >= args.size())
                return usageError(Update, QStringLiteral("%1 needs a value").arg(arg));
            const QString value = args.at(++i);
            if (arg == QLatin1String("--ip")) {
                request.address = value;
                haveAddress = true;
            } else {
                const QStringList options{QStringLiteral("0"), QStringLiteral("1"),
                                          QStringLiteral("2")};
                if (!options.contains(value))
                    return usageError(
                        Update, QStringLiteral("--option takes 0, 1 or 2, not \"%1\"").arg(value));
                request.option = value.toInt();
            }
        } else if (arg == QLatin1String("--read-back")) {
            request.readBack = true;
        } else if (arg.startsWith(QLatin1String("--"))) {
            return usageError(Update, QStringLiteral("unknown option \"%1\"").arg(arg));
        } else {
            folders.append(arg);
        }
    }
    if (folders.size() != 1) return usageError(Update, QStringLiteral("update takes one folder"));
    if (!haveAddress || request.address.isEmpty())
        return usageError(Update,
                          QStringLiteral("update needs the device's address: --ip ADDRESS"));
    request.projectDir = resolvedPath(folders.first());
    if (!QFileInfo(request.projectDir).isDir())
        throw AppError::inFile(request.projectDir, QStringLiteral("is not a configuration folder"));
    // Held for the whole run, from the checks until the updater has read the images: no other
    // writer (a rename, a set) changes the configuration meanwhile.
    const ConfigurationLock lock(request.projectDir);
    // A configuration that fails its checks never reaches the device; the images are built
    // from the same read that was checked.
    const ConfigurationSnapshot configuration = readConfiguration(request.projectDir);
    if (!configurationMayBeCompiled(configuration, false)) return ExitFailure;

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
                         .arg(englishText(TextDeviceNotFound), request.address));
            return ExitNoAnswer;
        }
        printErr(QStringLiteral("qs40283-cli: %1: no echo request could be sent to \"%2\" (it "
                                "must be a dotted IPv4 address, and this user must be allowed "
                                "ICMP sockets)")
                     .arg(englishText(TextCheckIpAddress), request.address));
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

const CommandRegistration registration(Update);

} // namespace
