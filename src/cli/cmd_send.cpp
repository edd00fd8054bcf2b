/*
 * Checks the DIR, ROW and VALUE arguments, plans a test value for that row from the
 * configuration's monitor rules, and prints the topic, QoS, retained flag and exact payload. Only
 * with --yes is the value then sent. A plan the rules refuse, or a send that fails, prints its
 * reason on standard error and returns ExitFailure. Without --yes the run is only a preview and
 * returns ExitOk.
 */
#include "cli/command.h"
#include "cli/command_args.h"
#include "cli/commands.h"
#include "common/text_index.h"
#include "monitor/monitor_configuration.h"
#include "monitor/monitor_session.h"
#include "monitor/test_value.h"
#include "params/param_value_text.h"
#include "texts/text_table.h"

#include <cstdio>

int runSend(const CommandArgs& args) {
    const QStringList& positional = args.positional();
    if (positional.size() != 3) throw UsageError{QStringLiteral("DIR, ROW and VALUE are needed")};
    bool ok = false;
    // toInt clears ok for text such as "abc" or "2x"; "0" parses, but the next check refuses it
    // because rows are counted from 1.
    const int row = positional[1].toInt(&ok);
    if (!ok || row < 1) throw UsageError{QStringLiteral("ROW is a row number from 1")};
    const QString value = positional[2];
    // As set refuses them: an escape sequence, a line break or a NUL in a payload is rarely
    // meant and moves plant outputs; --raw sends them as given.
    if (!args.has("--raw"))
        if (const qsizetype at = firstControlCharacter(value); at >= 0)
            throw UsageError{
                // The code point is shown as four uppercase hex digits, so a tab becomes U+0009;
                // the position counts from 1.
                QStringLiteral("VALUE holds a control character (U+%1 at position %2); add --raw "
                               "to send it as given")
                    .arg(QString::number(value.at(at).unicode(), 16)
                             .rightJustified(4, u'0')
                             .toUpper())
                    .arg(at + 1)};
    // The folder is resolved only after every argument check, so a usage error is reported even
    // when the folder does not exist.
    const QString dir = existingConfigurationDir(positional[0]);

    const TextTable& texts = args.texts();
    const MonitorConfiguration configuration = loadMonitorConfiguration(dir);
    const SendPlan plan =
        planTestValue(monitorRules(configuration.topics, configuration.rows), row, value, texts);
    if (!plan.ok()) {
        printErr(QStringLiteral("qs40283-cli: ") +
                 texts.text(TextSendSubscribeRule).arg(row).arg(plan.refusal));
        return ExitFailure;
    }
    printOut(QStringLiteral("topic: %1").arg(plan.topic));
    printOut(QStringLiteral("QoS: %1, retained: %2")
                 .arg(plan.qos)
                 .arg(plan.retained ? QStringLiteral("yes") : QStringLiteral("no")));
    // The payload exactly, byte for byte, on the lines after this one.
    printOut(QStringLiteral("payload (%1 bytes):").arg(plan.payload.size()));
    // The payload bytes go out unchanged through fwrite rather than printOut, which would
    // re-encode a QString and add a newline; the empty printOut after it ends the line.
    std::fwrite(plan.payload.constData(), 1, static_cast<size_t>(plan.payload.size()), stdout);
    printOut(QString());
    if (!args.has("--yes")) {
        printOut(texts.text(TextSendNeedsYes));
        return ExitOk;
    }
    // Flushed so the whole preview is on standard output before the send waits on the broker, each
    // step for up to the default step time-out.
    std::fflush(stdout);
    const SendResult result =
        sendTestValue(configuration, plan, texts, BrokerCheckOptions::DefaultStepTimeoutMs);
    if (!result.sent) {
        printErr(QStringLiteral("qs40283-cli: ") + texts.text(TextNotSent).arg(result.reason));
        return ExitFailure;
    }
    printOut(texts.text(TextTestValueSent));
    return ExitOk;
}
