/*
 * Runs a series of converters from a template folder and a spreadsheet. It first checks how the
 * switches combine, then builds a SeriesRunRequest and starts a SeriesRun on the tool's event
 * loop. printSteps and the rowsDone handler turn the run's signals into lines on standard output,
 * and notices go to standard error. The finished handler stores the run's end and stops the loop;
 * an error in that end is rethrown, otherwise its ok flag chooses the exit status.
 */
#include "cli/cli_workspace.h"
#include "cli/command.h"
#include "cli/command_args.h"
#include "cli/commands.h"
#include "cli/event_loop.h"
#include "common/app_error.h"
#include "common/text_index.h"
#include "operations/series_run.h"
#include "operations/update_to_end.h"
#include "series/series_results.h"
#include "texts/error_text.h"
#include "texts/text_table.h"
#include "workspace/named_path.h"

#include <QDir>
#include <QFileInfo>
#include <QThread>

#include <cstdio>
#include <optional>

namespace {

// Only the exact strings "0", "1" and "2" pass, so "01" or " 1" is a usage error; toInt then maps
// the string onto UpdateOption.
UpdateOption updateOption(const CommandArgs& args) {
    const QString option = args.value("--option");
    const QStringList options{QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")};
    if (!options.contains(option))
        throw UsageError{QStringLiteral("--option takes 0, 1 or 2, not \"%1\"").arg(option)};
    return UpdateOption(option.toInt());
}

// Why a converter did not compile, in the words `compile` would have said on standard error,
// on one line.
QString compileFailure(const SeriesCompile& compile, const TextTable& texts) {
    // A converter that was never compiled gets its own text. Otherwise an error takes precedence
    // over a configuration failure, and when there is neither, the result is empty.
    if (!compile.compiled) return texts.text(TextSeriesNotCompiled);
    QString words;
    if (compile.error) {
        words = errorText(*compile.error, texts);
    } else if (const std::optional<ConfigurationFailure>& failure = compile.outcome.failure) {
        // The step that failed picks which step name goes into the nothing-written text.
        const int step =
            failure->step == FixingStep::Communication ? TextStepCommunication : TextStepTopics;
        words = failure->message + QLatin1Char('\n') +
                texts.text(TextNothingWritten).arg(texts.text(step));
    }
    // Trimming drops the trailing line break before the rest are joined, so "A\nB\n" becomes "A;
    // B".
    return words.trimmed().replace(QLatin1Char('\n'), QStringLiteral("; "));
}

// The words of a series as it runs, one line for each step (and, with --diff, each change a
// row makes under its line).
void printSteps(SeriesRun& run, const TextTable& texts, bool withChanges) {
    // texts is captured by reference, so the table must outlive every signal of the run;
    // withChanges is captured by value.
    QObject::connect(&run, &SeriesRun::rowDone,
                     [&texts, withChanges](int, const SeriesRowResult& result) {
                         printOut(resultLine(result, texts));
                         if (!withChanges) return;
                         for (const QString& change : result.changes)
                             printOut(QStringLiteral("  ") + change);
                     });
    QObject::connect(&run, &SeriesRun::compilesDone, [&texts](const QList<SeriesCompile>& all) {
        // Failures are counted so the summary line reads compiled-of-total: with 5 converters and
        // 2 failures it shows 3 of 5.
        qsizetype failed = 0;
        for (const SeriesCompile& c : all) {
            if (c.ok()) {
                printOut(texts.text(TextSeriesCompiled).arg(c.name));
                continue;
            }
            ++failed;
            printOut(texts.text(TextSeriesCompileFailed).arg(c.name, compileFailure(c, texts)));
        }
        printOut(texts.text(TextSeriesCompiledOf).arg(all.size() - failed).arg(all.size()));
    });
    QObject::connect(&run, &SeriesRun::updatesNotStarted,
                     [&texts] { printOut(texts.text(TextSeriesNoUpdate)); });
    QObject::connect(&run, &SeriesRun::updateSkipped, [&texts](const QString& name) {
        printOut(texts.text(TextSeriesAlreadyUpdated).arg(name));
    });
    QObject::connect(&run, &SeriesRun::converterUpdated, [&texts](const SeriesResultRecord& r) {
        printOut(texts.text(TextSeriesUpdateAt).arg(r.name, r.address, r.result));
        // Flushed at once, so each converter's update line reaches standard output as soon as that
        // update is reported, even when output goes to a pipe or a file.
        std::fflush(stdout);
    });
    QObject::connect(&run, &SeriesRun::updatesStopped,
                     [&texts] { printOut(texts.text(TextSeriesStopped)); });
}

} // namespace

int runSeries(const CommandArgs& args) {
    const QStringList& given = args.positional();
    if (given.size() != 2)
        throw UsageError{QStringLiteral("series takes a template folder and a spreadsheet")};
    // --update cannot run without an option, and a bad option is refused here before any work
    // starts.
    if (args.has("--update") && !args.has("--option"))
        throw UsageError{QStringLiteral("--update needs --option 0, 1 or 2")};
    if (args.has("--dry-run") &&
        (args.has("--compile") || args.has("--update") || args.has("--resume")))
        throw UsageError{QStringLiteral("--dry-run writes nothing: it takes no --compile, "
                                        "--update or --resume")};
    if (args.has("--diff") && !args.has("--dry-run"))
        throw UsageError{QStringLiteral("--diff goes with --dry-run")};
    // The value is checked even without --update, so a wrong --option is always a usage error; the
    // parsed result is discarded here.
    if (args.has("--option")) updateOption(args);
    // --jobs must lie between 1 and 256. Without it, the ideal thread count is used, never below
    // 1.
    const int jobs = args.number("--jobs", 1, 256).value_or(qMax(1, QThread::idealThreadCount()));

    SeriesRequest request;
    request.templateDir = existingConfigurationDir(given.at(0));
    request.sheetPath = resolvedPath(given.at(1));
    if (args.has("--into")) request.intoDir = resolvedPath(args.value("--into"));
    request.dryRun = args.has("--dry-run");
    request.withChanges = args.has("--diff");
    const QString resultsPath = seriesResultsPath(request.sheetPath);
    // A results file that cannot be read stops the series before anything is written.
    QList<SeriesResultRecord> previous;
    if (args.has("--resume")) previous = readSeriesResults(resolvedPath(args.value("--resume")));

    const TextTable& texts = args.texts();
    SeriesRunRequest run;
    run.series = request;
    run.jobs = jobs;
    run.compile = args.has("--compile");
    if (args.has("--update")) run.update = updateOption(args);
    run.keepGoing = args.has("--keep-going");
    run.resultsPath = resultsPath;
    run.previous = previous;
    // Each job makes one converter at a time: its row, then (with --compile) its compile, under
    // the lock the row took for its configuration; the lines come in row order.
    SeriesRun series(cliWorkspace(), texts);
    QObject::connect(&series, &SeriesRun::notice, [](const QString& text) { printErr(text); });
    printSteps(series, texts, args.has("--diff"));
    // The [&] capture takes request and texts by reference; this function stays inside the loop
    // until the run finishes, so both are still alive when rowsDone fires.
    QObject::connect(&series, &SeriesRun::rowsDone, [&](const SeriesTally& tally) {
        printOut(texts.text(TextSummary)
                     .arg(tally.rows)
                     .arg(tally.created)
                     .arg(tally.updated)
                     .arg(tally.unchanged)
                     .arg(tally.failed) +
                 (request.dryRun ? texts.text(TextSeriesDryRunNote) : QString()));
        std::fflush(stdout);
    });
    // This stays empty until finished arrives and tells the loop whether it still needs to run.
    std::optional<SeriesRunEnd> end;
    const EventWait loop = toolEventLoop();
    QObject::connect(&series, &SeriesRun::finished, [&](const SeriesRunEnd& e) {
        end = e;
        loop.end();
    });
    series.start(run);
    // finished may already have fired inside start. In that case end is already set and the loop
    // is skipped, rather than waiting for a signal that has already come.
    if (!end) loop.run();
    // An error at the end of the run is thrown to the caller, so it is reported like any other
    // AppError.
    if (end->error) throw *end->error;
    return end->ok ? ExitOk : ExitFailure;
}
