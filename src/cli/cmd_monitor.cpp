#include "cli/command.h"
#include "common/atomic_file.h"
#include "monitor/monitor_configuration.h"
#include "monitor/monitor_csv.h"
#include "monitor/monitor_session.h"
#include "monitor/monitor_texts.h"
#include "texts/text_table.h"
#include "workspace/named_path.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <thread>

namespace {

int runMonitor(const QStringList& args);

const CommandRegistration registration{{
    QStringLiteral("monitor"),
    QStringLiteral("monitor DIR [--duration SECONDS] [--timeout SECONDS] [--subscribe-rules] "
                   "[--csv FILE] [--json]"),
    QStringLiteral(
        "Connects to the MQTT broker of the configuration in DIR as broker-test does (client\n"
        "identifier with \"-monitor\"), subscribes to every publish rule's topic and the topics\n"
        "beside it (--subscribe-rules: the subscribe rules' too) and prints one line per\n"
        "message: time, publish or subscribe, row, mnemonic, topic, then the value decoded by\n"
        "the rule's template and data type or \"no match: \" and the reason (fields separated\n"
        "by tabs; \"-\" where no rule takes the topic). --json prints one JSON object per line.\n"
        "Ends after --duration seconds (else at Ctrl+C) with exit status 0; --csv then writes\n"
        "the messages received (the last 200000) to FILE. --timeout bounds each connection\n"
        "step (default 10 s). Exit status 1 when the connection fails or is lost."),
    runMonitor,
}};

const CliCommand& self() {
    for (const CliCommand& c : registeredCommands())
        if (c.name == QLatin1String("monitor")) return c;
    Q_UNREACHABLE();
}

// The messages kept for --csv.
constexpr int CsvEntries = 200000;

std::atomic<bool> interrupted = false;

extern "C" void onInterrupt(int) {
    interrupted = true;
}

// A value on one line that reads back unambiguously: backslash, line breaks, tabs and
// other control characters escaped.
QString oneLine(const QString& value) {
    QString out;
    out.reserve(value.size());
    for (QChar c : value) {
        if (c == u'\\')
            out += QStringLiteral("\\\\");
        else if (c == u'\n')
            out += QStringLiteral("\\n");
        else if (c == u'\r')
            out += QStringLiteral("\\r");
        else if (c == u'\t')
            out += QStringLiteral("\\t");
        else if (c.category() == QChar::Other_Control)
            out += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return out;
}

QString textLine(const MonitorEvent& e, const QList<MonitorRule>& rules, const TextTable& texts) {
    const MonitorRule* rule = e.rule >= 0 ? &rules[e.rule] : nullptr;
    const QString dash = QStringLiteral("-");
    const QString value =
        e.decoded.ok() ? e.decoded.text : texts.text(MonitorText::NoMatch).arg(e.decoded.reason);
    return QStringList{monitorTime(e.ms),
                       rule ? ruleKindWord(rule->kind) : dash,
                       rule ? QString::number(rule->row) : dash,
                       rule ? oneLine(rule->mnemonic) : dash,
                       oneLine(e.topic),
                       oneLine(value)}
        .join(QLatin1Char('\t'));
}

QString jsonLine(const MonitorEvent& e, const QList<MonitorRule>& rules) {
    const MonitorRule* rule = e.rule >= 0 ? &rules[e.rule] : nullptr;
    QJsonObject o;
    o.insert(QStringLiteral("time"), monitorTime(e.ms));
    o.insert(QStringLiteral("kind"), rule ? QJsonValue(ruleKindWord(rule->kind)) : QJsonValue());
    o.insert(QStringLiteral("row"), rule ? QJsonValue(rule->row) : QJsonValue());
    o.insert(QStringLiteral("mnemonic"), rule ? QJsonValue(rule->mnemonic) : QJsonValue());
    o.insert(QStringLiteral("topic"), e.topic);
    o.insert(QStringLiteral("retained"), e.retained);
    if (e.decoded.ok()) {
        o.insert(QStringLiteral("value"), e.decoded.text);
        if (e.decoded.numeric) o.insert(QStringLiteral("number"), e.decoded.number);
    } else {
        o.insert(QStringLiteral("value"), QJsonValue());
        o.insert(QStringLiteral("reason"), e.decoded.reason);
    }
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

bool readSeconds(const QStringList& args, qsizetype& i, int& seconds) {
    bool ok = false;
    seconds = i + 1 < args.size() ? args[i + 1].toInt(&ok) : 0;
    ++i;
    return ok && seconds >= 1 && seconds <= 31 * 24 * 3600;
}

int runMonitor(const QStringList& args) {
    QString dir, csv;
    int duration = 0;
    int timeout = BrokerTestOptions::DefaultStepTimeoutMs / 1000;
    bool subscribeRules = false, json = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QLatin1String("--subscribe-rules")) {
            subscribeRules = true;
        } else if (a == QLatin1String("--json")) {
            json = true;
        } else if (a == QLatin1String("--duration")) {
            if (!readSeconds(args, i, duration))
                return usageError(self(), QStringLiteral("--duration takes whole seconds"));
        } else if (a == QLatin1String("--timeout")) {
            if (!readSeconds(args, i, timeout) || timeout > 3600)
                return usageError(self(),
                                  QStringLiteral("--timeout takes whole seconds, 1 to 3600"));
        } else if (a == QLatin1String("--csv")) {
            if (i + 1 >= args.size())
                return usageError(self(), QStringLiteral("--csv takes a file name"));
            csv = args[++i];
        } else if (a.startsWith(QLatin1String("--"))) {
            return usageError(self(), QStringLiteral("unknown option %1").arg(a));
        } else if (dir.isEmpty()) {
            dir = resolvedPath(a);
        } else {
            return usageError(self(), QStringLiteral("only one directory is monitored"));
        }
    }
    if (dir.isEmpty())
        return usageError(self(), QStringLiteral("the configuration directory is missing"));
    if (!QFileInfo(dir).isDir()) {
        printErr(QStringLiteral("qs40283-cli: %1: no such configuration directory")
                     .arg(QDir::toNativeSeparators(dir)));
        return ExitFailure;
    }

    TextTable texts;
    texts.loadDefaults();
    MonitorConfiguration configuration = loadMonitorConfiguration(dir);
    MonitorLimits limits;
    limits.logEntries = csv.isEmpty() ? 0 : CsvEntries;
    MonitorStore store(monitorRules(configuration.topics, configuration.rows), subscribeRules,
                       texts, limits);
    MonitorSession session(std::move(configuration), store, texts, timeout * 1000);
    std::atomic<bool> ended = false;
    QString failure;
    session.callbacks.event = [&](const MonitorEvent& e) {
        printOut(json ? jsonLine(e, store.rules()) : textLine(e, store.rules(), texts));
        std::fflush(stdout);
    };
    session.callbacks.ended = [&](const QString& reason) {
        failure = reason;
        ended = true;
    };
    std::signal(SIGINT, onInterrupt);
    std::signal(SIGTERM, onInterrupt);
    session.start();
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(duration);
    while (!ended && !interrupted && (duration == 0 || std::chrono::steady_clock::now() < end))
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    session.stop();
    session.wait();
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    if (!csv.isEmpty()) writeFileAtomically(csv, monitorCsv(store.log(), store.rules()));
    if (!failure.isEmpty()) {
        printErr(QStringLiteral("qs40283-cli: %1").arg(failure));
        return ExitFailure;
    }
    return ExitOk;
}

} // namespace
