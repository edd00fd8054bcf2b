#include "cli/cli_workspace.h"
#include "cli/command.h"
#include "cli/command_args.h"
#include "cli/commands.h"
#include "common/atomic_file.h"
#include "common/text_index.h"
#include "report/handover_report.h"
#include "report/series_report.h"
#include "texts/language_file.h"
#include "texts/text_table.h"
#include "workspace/handover_record.h"
#include "workspace/named_path.h"

#include <QDir>
#include <QFileInfo>

int runReport(const CommandArgs& args) {
    const QStringList& positional = args.positional();
    // A series: the spreadsheet names the configurations, the PDF is the one argument.
    const bool series = args.has("--series");
    if (series && positional.size() != 1)
        throw UsageError{QStringLiteral("report --series SITES.csv takes one PDF file")};
    if (!series && args.has("--into"))
        throw UsageError{QStringLiteral("--into goes with --series")};
    if (!series && positional.size() != 2)
        throw UsageError{QStringLiteral("a configuration directory and a PDF file are needed")};
    const QString dir = series ? QString() : existingConfigurationDir(positional.at(0));
    const QString pdf = resolvedTarget(positional.last());
    // Refused before any work, like gsd: a report handed over earlier is not replaced by
    // accident.
    const QFileInfo target(pdf);
    if (target.exists() || target.isSymLink()) {
        if (target.isDir()) {
            printErr(QStringLiteral("qs40283-cli: ") +
                     args.texts().text(TextNamedIsDirectory).arg(QDir::toNativeSeparators(pdf)));
            return ExitFailure;
        }
        if (!args.has("--force")) {
            printErr(QStringLiteral("qs40283-cli: ") +
                     args.texts().text(TextExistsUseForce).arg(QDir::toNativeSeparators(pdf)));
            return ExitFailure;
        }
    }
    TextTable texts = args.texts();
    // A file the user names must exist and be readable: readWholeFile throws AppError
    // with the reason.
    if (args.has("--language"))
        applyLanguageText(texts, decodeLanguageBytes(readWholeFile(args.value("--language"))));
    if (series) {
        const QString into = args.has("--into") ? resolvedPath(args.value("--into"))
                                                : cliWorkspace().configurationsDir;
        const SeriesReportData data =
            writeSeriesReport(resolvedPath(args.value("--series")), into, pdf, texts);
        // A converter without its configuration is named, and the report is not a clean one.
        for (const SeriesReportRow& row : data.rows)
            if (row.missing) printErr(row.name + QStringLiteral(": ") + row.images);
        if (data.missing() > 0) return ExitFailure;
    } else {
        // The fields remembered for the configuration, each option given taking the place of
        // one and remembered, as the report dialog remembers what the user typed.
        HandoverFields fields = readHandoverRecord(dir).fields;
        bool anyGiven = false;
        const auto given = [&](const char* option, QString& field) {
            if (!args.has(option)) return;
            field = args.value(option);
            anyGiven = true;
        };
        given("--customer", fields.customer);
        given("--site", fields.site);
        given("--serial", fields.serialNumber);
        given("--firmware", fields.firmwareVersion);
        if (anyGiven) rememberHandoverFields(dir, fields);
        writeHandoverReport(dir, pdf, texts, QDateTime::currentDateTime(), std::nullopt, fields);
    }
    printOut(QDir::toNativeSeparators(pdf));
    return ExitOk;
}
