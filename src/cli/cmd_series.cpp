#include "cli/captured_compile.h"
#include "cli/cli_workspace.h"
#include "cli/command.h"
#include "cli/command_args.h"
#include "cli/commands.h"
#include "cli/event_loop.h"
#include "common/app_error.h"
#include "common/atomic_file.h"
#include "common/ordered_parallel_runs.h"
#include "common/text_index.h"
#include "device/icmp_echo_client.h"
#include "images/image_compiler.h"
#include "operations/series_update.h"
#include "operations/update_to_end.h"
#include "series/series_job.h"
#include "series/series_results.h"
#include "texts/text_table.h"
#include "workspace/named_path.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QThread>

#include <cstdio>
#include <optional>

namespace {

struct Tally {
    int created = 0;
    int updated = 0;
    int unchanged = 0;
    int failed = 0;

    void count(SeriesOutcome outcome) {
        switch (outcome) {
        case SeriesOutcome::Created:
            ++created;
            break;
        case SeriesOutcome::Updated:
            ++updated;
            break;
        case SeriesOutcome::Unchanged:
            ++unchanged;
            break;
        case SeriesOutcome::Failed:
            ++failed;
            break;
        }
    }
};

struct Converter {
    QString name;
    QString dir;
    QString address;
};

UpdateOption updateOption(const CommandArgs& args) {
    const QString option = args.value("--option");
    const QStringList options{QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")};
    if (!options.contains(option))
        throw UsageError{QStringLiteral("--option takes 0, 1 or 2, not \"%1\"").arg(option)};
    return UpdateOption(option.toInt());
}

// A row of the series as its job left it, with its compile when one was asked for.
struct RowDone {
    SeriesRowResult row;
    std::optional<CapturedCompile> compile;
};

// The outcomes of the compiles of the converters, one line each; false when any failed.
bool reportCompiles(const QList<Converter>& converters, const QList<CapturedCompile>& compiles,
                    const TextTable& texts) {
    qsizetype failed = 0;
    for (qsizetype i = 0; i < compiles.size(); ++i) {
        if (compiles[i].ok) {
            printOut(texts.text(TextSeriesCompiled).arg(converters[i].name));
            continue;
        }
        ++failed;
        QString reason = compiles[i].errors;
        reason.replace(QLatin1String("qs40283-cli: "), QString());
        printOut(texts.text(TextSeriesCompileFailed).arg(converters[i].name, reason));
    }
    printOut(
        texts.text(TextSeriesCompiledOf).arg(converters.size() - failed).arg(converters.size()));
    return failed == 0;
}

// Updates the converters in row order; the results file is written after each one, so an
// interrupted series can be resumed.
bool updateAll(const QList<Converter>& converters, const CommandArgs& args,
               const QString& resultsPath, QList<SeriesResultRecord> records) {
    const UpdateOption option = updateOption(args);
    const bool keepGoing = args.has("--keep-going");
    QSet<QString> done;
    for (const SeriesResultRecord& r : std::as_const(records))
        if (r.done()) done.insert(r.name);
    const Workspace& workspace = cliWorkspace();
    IcmpEchoClient echo;
    bool allOk = true;
    for (const Converter& c : converters) {
        if (done.contains(c.name)) {
            printOut(args.texts().text(TextSeriesAlreadyUpdated).arg(c.name));
            continue;
        }
        const SeriesResultRecord record = updateSeriesConverter(
            c.name, c.dir, c.address, option, workspace, echo, args.texts(), toolEventLoop());
        for (qsizetype i = records.size() - 1; i >= 0; --i)
            if (records[i].name == c.name) records.removeAt(i);
        records.append(record);
        writeFileAtomically(resultsPath, seriesResultsCsv(records));
        printOut(args.texts().text(TextSeriesUpdateAt).arg(c.name, c.address, record.result));
        std::fflush(stdout);
        if (!record.done()) {
            allOk = false;
            if (!keepGoing) {
                printOut(args.texts().text(TextSeriesStopped));
                break;
            }
        }
    }
    return allOk;
}

} // namespace

int runSeries(const CommandArgs& args) {
    const QStringList& given = args.positional();
    if (given.size() != 2)
        throw UsageError{QStringLiteral("series takes a template folder and a spreadsheet")};
    if (args.has("--update") && !args.has("--option"))
        throw UsageError{QStringLiteral("--update needs --option 0, 1 or 2")};
    if (args.has("--dry-run") &&
        (args.has("--compile") || args.has("--update") || args.has("--resume")))
        throw UsageError{QStringLiteral("--dry-run writes nothing: it takes no --compile, "
                                        "--update or --resume")};
    if (args.has("--option")) updateOption(args);
    const int jobs = args.number("--jobs", 1, 256).value_or(qMax(1, QThread::idealThreadCount()));

    SeriesRequest request;
    request.templateDir = existingConfigurationDir(given.at(0));
    request.sheetPath = resolvedPath(given.at(1));
    if (args.has("--into")) request.intoDir = resolvedPath(args.value("--into"));
    request.dryRun = args.has("--dry-run");
    const QString resultsPath = QFileInfo(request.sheetPath).dir().filePath(SeriesResultsFileName);
    // A results file that cannot be read stops the series before anything is written.
    QList<SeriesResultRecord> previous;
    if (args.has("--resume")) previous = readSeriesResults(resolvedPath(args.value("--resume")));

    const SeriesJob job(request, args.texts());
    const TextTable& texts = args.texts();
    Tally tally;
    QList<Converter> succeeded;
    // Each job makes one converter at a time: its row, then (with --compile) its compile, as
    // `compile` does it, under the lock the row took for its configuration. The jobs run
    // side by side on threads, each converter on its own configuration; the lines come in
    // row order.
    const bool compile = args.has("--compile");
    OrderedParallelRuns<RowDone> rows(job.rowCount(), jobs, [&](int row) {
        RowDone done;
        SeriesJob::UnderLock compileIt;
        if (compile)
            compileIt = [&](const ConfigurationLock& held, const QString& dir) {
                ImageCompiler compiler;
                done.compile = compileCapturingWords(dir, false, texts, compiler, &held);
            };
        done.row = job.runRow(row, compileIt);
        if (!done.row.succeeded()) done.compile.reset(); // a row that failed is not compiled
        return done;
    });
    QList<CapturedCompile> compiles;
    while (const std::optional<RowDone> next = rows.next()) {
        const SeriesRowResult& result = next->row;
        tally.count(result.outcome);
        printOut(resultLine(result, texts));
        for (const QString& change : result.changes)
            printOut(QStringLiteral("  ") + change);
        if (!result.succeeded()) continue;
        succeeded.append({result.name, QDir::cleanPath(result.dir), result.updateAddress});
        // Every row that succeeded was compiled under its lock; the fallback keeps the lists
        // in step should one ever not be.
        if (compile)
            compiles.append(
                next->compile.value_or(CapturedCompile{false, texts.text(TextSeriesNotCompiled)}));
    }
    printOut(texts.text(TextSummary)
                 .arg(job.rowCount())
                 .arg(tally.created)
                 .arg(tally.updated)
                 .arg(tally.unchanged)
                 .arg(tally.failed) +
             (request.dryRun ? texts.text(TextSeriesDryRunNote) : QString()));
    std::fflush(stdout);
    bool ok = tally.failed == 0;
    if (compile && !succeeded.isEmpty()) ok = reportCompiles(succeeded, compiles, texts) && ok;
    if (args.has("--update")) {
        // A converter is updated only from a series that was made as asked, unless told to
        // go on with the rows that succeeded.
        if (ok || args.has("--keep-going"))
            ok = updateAll(succeeded, args, resultsPath, previous) && ok;
        else
            printOut(texts.text(TextSeriesNoUpdate));
    }
    return ok ? ExitOk : ExitFailure;
}
