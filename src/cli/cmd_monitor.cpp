/*
 * Connects to a configuration's broker and prints each message as it arrives, one line per
 * message, as tab-separated text or compact JSON. With --csv it also records the messages to a
 * file. The session reports through callbacks from its receiving thread. The main thread polls
 * every 20 ms until the duration passes, the session ends, or SIGINT or SIGTERM arrives, then
 * stops and waits for the session before finishing the CSV file. CSV records wait in csvPending
 * under csvMutex, and whichever thread sees the batch grow or age past its limits writes it.
 */
#include "cli/command.h"
#include "cli/command_args.h"
#include "cli/commands.h"
#include "common/app_error.h"
#include "common/growing_file.h"
#include "common/text_index.h"
#include "monitor/monitor_configuration.h"
#include "monitor/monitor_csv.h"
#include "monitor/monitor_session.h"
#include "texts/error_text.h"
#include "texts/text_table.h"

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <memory>
#include <mutex>
#include <thread>

namespace {

// --csv gathers the records of this many bytes, or of this long, before it writes them.
constexpr qsizetype CsvPieceBytes = 64 * 1024;
constexpr qint64 CsvPieceMs = 250;

// The signal handler sets this and the main loop polls it.
std::atomic<bool> interrupted = false;

// The handler only raises the flag, and the main loop does the shutdown.
extern "C" void onInterrupt(int) {
    interrupted = true;
}

QString textLine(const MonitorEvent& e, const QList<MonitorRule>& rules, const TextTable& texts) {
    // A negative rule index marks a message no rule matched, and its rule columns print as "-".
    const MonitorRule* rule = e.rule >= 0 ? &rules[e.rule] : nullptr;
    const QString dash = QStringLiteral("-");
    const QString value =
        e.decoded.ok() ? e.decoded.text : texts.text(MonitorText::NoMatch).arg(e.decoded.reason);
    return QStringList{monitorTime(e.ms),
                       rule ? ruleKindWord(rule->kind) : dash,
                       rule ? QString::number(rule->row) : dash,
                       rule ? escapedOneLine(rule->mnemonic) : dash,
                       escapedOneLine(e.topic),
                       escapedOneLine(value)}
        .join(QLatin1Char('\t'));
}

QString jsonLine(const MonitorEvent& e, const QList<MonitorRule>& rules) {
    const MonitorRule* rule = e.rule >= 0 ? &rules[e.rule] : nullptr;
    QJsonObject o;
    o.insert(QStringLiteral("time"), monitorTime(e.ms));
    // An unmatched message gets null kind, row and mnemonic instead of missing keys.
    o.insert(QStringLiteral("kind"), rule ? QJsonValue(ruleKindWord(rule->kind)) : QJsonValue());
    o.insert(QStringLiteral("row"), rule ? QJsonValue(rule->row) : QJsonValue());
    o.insert(QStringLiteral("mnemonic"), rule ? QJsonValue(rule->mnemonic) : QJsonValue());
    o.insert(QStringLiteral("topic"), e.topic);
    o.insert(QStringLiteral("retained"), e.retained);
    if (e.decoded.ok()) {
        o.insert(QStringLiteral("value"), e.decoded.text);
        // number is added only for numeric decodes. A failed decode gets a null value and a reason
        // instead.
        if (e.decoded.numeric) o.insert(QStringLiteral("number"), e.decoded.number);
    } else {
        o.insert(QStringLiteral("value"), QJsonValue());
        o.insert(QStringLiteral("reason"), e.decoded.reason);
    }
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

} // namespace

int runMonitor(const CommandArgs& args) {
    // A duration of 0, the default, means run until stopped. Otherwise it is 1 second to 31 days.
    // The timeout is in seconds and is multiplied by 1000 for the session.
    const int duration = args.number("--duration", 1, 31 * 24 * 3600).value_or(0);
    const int timeout =
        args.number("--timeout", 1, 3600).value_or(BrokerCheckOptions::DefaultStepTimeoutMs / 1000);
    const QString csv = args.value("--csv");
    const QStringList& dirs = args.positional();
    if (dirs.isEmpty()) throw UsageError{QStringLiteral("the configuration directory is missing")};
    if (dirs.size() > 1) throw UsageError{QStringLiteral("only one directory is monitored")};
    const QString dir = existingConfigurationDir(dirs.first());
    const bool json = args.has("--json");

    const TextTable& texts = args.texts();
    MonitorConfiguration configuration = loadMonitorConfiguration(dir);
    // The CSV file is written as the messages come (nothing is kept for it in memory), in a
    // temporary beside FILE made before connecting: a target that cannot be written fails at
    // once, and the first write that fails ends the run with its reason.
    std::unique_ptr<GrowingFile> csvFile;
    if (!csv.isEmpty()) {
        csvFile = std::make_unique<GrowingFile>(csv);
        csvFile->append(monitorCsvStart());
    }
    MonitorLimits limits;
    limits.logEntries = 0;
    MonitorStore store(monitorRules(configuration.topics, configuration.rows),
                       args.has("--subscribe-rules"), texts, limits);
    MonitorSession session(std::move(configuration), store, texts, timeout * 1000);
    std::atomic<bool> ended = false;
    QString failure;
    // The records not yet written, and how many are in the file: the receiving thread adds
    // them, and writes them when enough came; this one writes those that wait too long.
    std::mutex csvMutex;
    QList<MonitorEvent> csvPending;
    qsizetype csvPendingBytes = 0;
    qint64 csvWritten = 0;
    QElapsedTimer csvSince;
    csvSince.start();
    QString csvFailure;
    // After a failed write the batch is still cleared, and later calls return at once, so nothing
    // more is recorded. Setting ended makes the main loop stop.
    const auto writeCsvPending = [&] { // with csvMutex held
        if (!csvFile || csvPending.isEmpty() || !csvFailure.isEmpty()) return;
        try {
            csvFile->append(monitorCsvRecords(csvPending, store.rules()));
            csvWritten += csvPending.size();
        } catch (const AppError& e) {
            csvFailure = texts.text(TextRecordingStopped).arg(errorText(e, texts)).arg(csvWritten);
            ended = true;
        }
        csvPending.clear();
        csvPendingBytes = 0;
        csvSince.restart();
    };
    session.callbacks.event = [&](const MonitorEvent& e) {
        // Each line is flushed at once, so a program reading through a pipe sees every message
        // without waiting for a buffer to fill.
        printOut(json ? jsonLine(e, store.rules()) : textLine(e, store.rules(), texts));
        std::fflush(stdout);
        if (!csvFile) return;
        const std::lock_guard<std::mutex> hold(csvMutex);
        if (!csvFailure.isEmpty()) return;
        csvPending.append(e);
        // This is a size estimate: the text lengths plus 64 per record for the other fields.
        // Records with 60 characters of text count 124 each, so about 529 of them fill a 64 KiB
        // piece.
        csvPendingBytes += e.topic.size() + e.decoded.text.size() + e.decoded.reason.size() + 64;
        if (csvPendingBytes >= CsvPieceBytes || csvSince.elapsed() >= CsvPieceMs) writeCsvPending();
    };
    session.setReconnect(args.has("--reconnect"));
    session.callbacks.reconnecting = [&texts](const QString& reason, int delayMs, int attempt) {
        printErr(
            QStringLiteral("qs40283-cli: ") +
            texts.text(MonitorText::Reconnecting).arg(reason).arg(delayMs / 1000).arg(attempt));
    };
    session.callbacks.reconnected = [&texts](int reconnections) {
        printErr(QStringLiteral("qs40283-cli: ") +
                 texts.text(TextConnectedAgain).arg(reconnections));
    };
    session.callbacks.ended = [&](const QString& reason) {
        failure = reason;
        ended = true;
    };
    std::signal(SIGINT, onInterrupt);
    std::signal(SIGTERM, onInterrupt);
    session.start();
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(duration);
    // The loop wakes every 20 ms, so a stop is noticed quickly. It also writes a batch older than
    // 250 ms even when no new message comes.
    while (!ended && !interrupted && (duration == 0 || std::chrono::steady_clock::now() < end)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        const std::lock_guard<std::mutex> hold(csvMutex);
        if (csvSince.elapsed() >= CsvPieceMs) writeCsvPending();
    }
    session.stop();
    // Waiting for the session before the final write means no callback can append to csvPending
    // after it.
    session.wait();
    // Default handling is restored once the session has stopped, so a later interrupt ends the
    // process.
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    if (csvFile) {
        const std::lock_guard<std::mutex> hold(csvMutex);
        writeCsvPending();
        csvFile->finish(); // what was recorded, also when a write failed
    }
    if (!csvFailure.isEmpty()) printErr(QStringLiteral("qs40283-cli: %1").arg(csvFailure));
    if (!failure.isEmpty()) printErr(QStringLiteral("qs40283-cli: %1").arg(failure));
    // A recording failure or a session failure each makes the exit a failure, and each is printed
    // above.
    return csvFailure.isEmpty() && failure.isEmpty() ? ExitOk : ExitFailure;
}
