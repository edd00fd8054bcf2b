#include "cli/command.h"
#include "monitor/monitor_configuration.h"
#include "monitor/monitor_session.h"
#include "monitor/test_value.h"
#include "texts/text_table.h"
#include "workspace/named_path.h"

#include <QDir>
#include <QFileInfo>

#include <cstdio>

namespace {

int runSend(const QStringList& args);

const CommandRegistration registration{{
    QStringLiteral("send"),
    QStringLiteral("send DIR ROW VALUE [--yes]"),
    QStringLiteral(
        "Sends a test value to subscribe rule ROW (its row number in the subscribe table) of\n"
        "the configuration in DIR: the rule's template with $VALUE$ replaced by VALUE, on the\n"
        "rule's topic with its QoS and retained flag (a template with bit fields is refused).\n"
        "It moves real plant outputs: without --yes it only prints the topic and the exact\n"
        "payload and sends nothing. With --yes it connects as broker-test does (client\n"
        "identifier with \"-send\") and ends once the broker has accepted the message\n"
        "(QoS 1 and 2) or it was written (QoS 0). Exit status 1 when it is refused or fails."),
    runSend,
}};

const CliCommand& self() {
    for (const CliCommand& c : registeredCommands())
        if (c.name == QLatin1String("send")) return c;
    Q_UNREACHABLE();
}

int runSend(const QStringList& args) {
    QStringList positional;
    bool yes = false;
    for (const QString& a : args) {
        if (a == QLatin1String("--yes"))
            yes = true;
        else if (a.startsWith(QLatin1String("--")))
            return usageError(self(), QStringLiteral("unknown option %1").arg(a));
        else
            positional.append(a);
    }
    if (positional.size() != 3)
        return usageError(self(), QStringLiteral("DIR, ROW and VALUE are needed"));
    bool ok = false;
    const int row = positional[1].toInt(&ok);
    if (!ok || row < 1) return usageError(self(), QStringLiteral("ROW is a row number from 1"));
    const QString dir = resolvedPath(positional[0]);
    if (!QFileInfo(dir).isDir()) {
        printErr(QStringLiteral("qs40283-cli: %1: no such configuration directory")
                     .arg(QDir::toNativeSeparators(dir)));
        return ExitFailure;
    }

    TextTable texts;
    texts.loadDefaults();
    const MonitorConfiguration configuration = loadMonitorConfiguration(dir);
    const SendPlan plan = planTestValue(monitorRules(configuration.topics, configuration.rows), row,
                                        positional[2], texts);
    if (!plan.ok()) {
        printErr(QStringLiteral("qs40283-cli: subscribe rule %1: %2").arg(row).arg(plan.refusal));
        return ExitFailure;
    }
    printOut(QStringLiteral("topic: %1").arg(plan.topic));
    printOut(QStringLiteral("QoS: %1, retained: %2")
                 .arg(plan.qos)
                 .arg(plan.retained ? QStringLiteral("yes") : QStringLiteral("no")));
    // The payload exactly, byte for byte, on the lines after this one.
    printOut(QStringLiteral("payload (%1 bytes):").arg(plan.payload.size()));
    std::fwrite(plan.payload.constData(), 1, static_cast<size_t>(plan.payload.size()), stdout);
    printOut(QString());
    if (!yes) {
        printOut(QStringLiteral("not sent: add --yes to send it"));
        return ExitOk;
    }
    std::fflush(stdout);
    const SendResult result =
        sendTestValue(configuration, plan, texts, BrokerTestOptions::DefaultStepTimeoutMs);
    if (!result.sent) {
        printErr(QStringLiteral("qs40283-cli: not sent: %1").arg(result.reason));
        return ExitFailure;
    }
    printOut(QStringLiteral("sent"));
    return ExitOk;
}

} // namespace
