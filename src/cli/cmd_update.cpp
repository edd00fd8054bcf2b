#include "cli/cli_workspace.h"
#include "cli/command.h"
#include "cli/command_args.h"
#include "cli/commands.h"
#include "cli/configuration_gate.h"
#include "cli/event_loop.h"
#include "common/app_error.h"
#include "common/text_index.h"
#include "device/icmp_echo_client.h"
#include "device/reachability.h"
#include "operations/update_operation.h"
#include "operations/update_to_end.h"
#include "texts/error_text.h"
#include "texts/text_table.h"

#include <QDir>
#include <QFileInfo>
#include <QThread>

#include <cstdio>
#include <memory>
#include <utility>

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

// One line for each step done, as the steps happen.
void printSteps(UpdateOperation& update, const TextTable& t) {
    QObject::connect(&update, &UpdateOperation::imagesWritten, [&t](const CompileOutcome& c) {
        for (const auto& [path, size] : {std::pair{c.files.bank1, c.paramImageBytes},
                                         std::pair{c.files.bank2, c.mqttImageBytes}})
            printOut(t.text(TextImageBytes).arg(QDir::toNativeSeparators(path)).arg(size));
        printConfigurationWarnings(c, t);
    });
    QObject::connect(&update, &UpdateOperation::testing, [&t](const QString& address) {
        printOut(t.text(TextTestingConnection).arg(address));
    });
    QObject::connect(&update, &UpdateOperation::answered, [&t](const UpdateRoadRequest& request) {
        printOut(t.text(TextAnswers).arg(request.address));
    });
    QObject::connect(&update, &UpdateOperation::scriptWritten, [&t](const QString& script) {
        printOut(t.text(TextWritten).arg(QDir::toNativeSeparators(script)));
    });
    QObject::connect(&update, &UpdateOperation::updaterStarting, [&t](const QString& program) {
        printOut(t.text(TextStarting).arg(QDir::toNativeSeparators(program)));
        std::fflush(stdout); // before the updater writes to the same console
    });
}

int reportOutcome(const UpdateOutcome& outcome, const UpdateRoadRequest& request,
                  const Workspace& workspace, const TextTable& texts) {
    const QString updater = QDir::toNativeSeparators(workspace.updaterProgram());
    // The update has happened; only its record in the configuration is missing.
    if (outcome.recordError)
        printErr(QStringLiteral("qs40283-cli: ") + errorText(*outcome.recordError, texts));
    switch (outcome.end) {
    case UpdateEnd::FileMissing:
        throw AppError::inFile(outcome.missing.path,
                               outcome.missing.kind == MissingUpdateFile::Firmware
                                   ? TextFirmwareMissing
                                   : TextUpdaterMissing);
    case UpdateEnd::ChecksFailed:
        printCheckFailure(*outcome.failure, false, texts);
        return ExitFailure;
    case UpdateEnd::NotReachable:
        // No answer, no route, an address no device can have: each said as what it is.
        printErr(QStringLiteral("qs40283-cli: ") +
                 pingFailureDetail(outcome.ping, texts.text(pingFailureText(outcome.ping)),
                                   request.address, texts));
        return pingFailureText(outcome.ping) == TextDeviceNotFound ? ExitNoAnswer : ExitFailure;
    case UpdateEnd::ScriptNotWritten:
        throw *outcome.error;
    case UpdateEnd::UpdaterNotStarted:
        printErr(QStringLiteral("qs40283-cli: ") + texts.text(TextNotStarted).arg(updater));
        return ExitFailure;
    case UpdateEnd::UpdaterStillRuns:
        printOut(texts.text(TextStillRuns).arg(StartProgramLimit.count() / 1000));
        return ExitOk;
    // The updater's own status is the update's: only a run that ended with 0 succeeded, as
    // the series and the report count it.
    case UpdateEnd::UpdaterCrashed:
        printErr(QStringLiteral("qs40283-cli: ") + texts.text(TextEndedAbnormally));
        return ExitFailure;
    case UpdateEnd::UpdaterEnded:
        if (outcome.updater.exitCode != 0) {
            printErr(QStringLiteral("qs40283-cli: ") +
                     texts.text(TextEndedWithStatus).arg(outcome.updater.exitCode));
            return ExitFailure;
        }
        printOut(texts.text(TextEndedWithStatus).arg(outcome.updater.exitCode));
        return ExitOk;
    }
    return ExitFailure;
}

} // namespace

int runUpdate(const CommandArgs& args) {
    UpdateRoadRequest request;
    if (args.positional().size() != 1) throw UsageError{QStringLiteral("update takes one folder")};
    if (!args.has("--ip"))
        throw UsageError{QStringLiteral("update needs the device's address: --ip ADDRESS")};
    request.address = args.value("--ip");
    // An address no device can have is refused before anything is compiled, written or sent.
    if (const DeviceAddressProblem problem = deviceAddressProblem(request.address);
        problem != DeviceAddressProblem::None) {
        PingResult refused;
        refused.stop = PingStop::AddressRefused;
        refused.addressProblem = problem;
        printErr(QStringLiteral("qs40283-cli: ") +
                 pingFailureDetail(refused, args.texts().text(TextCheckIpAddress), request.address,
                                   args.texts()));
        return ExitFailure;
    }
    if (args.has("--option")) {
        const QString option = args.value("--option");
        const QStringList options{QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")};
        if (!options.contains(option))
            throw UsageError{QStringLiteral("--option takes 0, 1 or 2, not \"%1\"").arg(option)};
        request.option = UpdateOption(option.toInt());
    }
    request.readBack = args.has("--read-back");
    request.configurationDir = configurationPath(args.positional().first());
    if (!QFileInfo(request.configurationDir).isDir())
        throw AppError::inFile(request.configurationDir, TextNotConfigurationFolder);

    // The script and the updater live in the data folder (beside the tool when portable).
    const Workspace& workspace = cliWorkspace();
    const std::unique_ptr<EchoClient> echo = echoClient();
    UpdateOperation update(workspace, args.texts(), *echo);
    printSteps(update, args.texts());
    // The tool's loop: the echo's worker and the updater report there.
    const UpdateOutcome outcome = runUpdateToEnd(update, request, toolEventLoop());
    return reportOutcome(outcome, request, workspace, args.texts());
}
