#include "cli/command.h"
#include "report/handover_report.h"
#include "texts/text_table.h"

#include <QDir>
#include <QFileInfo>

namespace {

int runReport(const QStringList& args);

const CommandRegistration registration{{
    QStringLiteral("report"),
    QStringLiteral("report DIR FILE.pdf"),
    QStringLiteral("Writes the hand-over report of the configuration in DIR as one PDF: name,\n"
                   "date, program version, every parameter by panel (secrets masked), both rule\n"
                   "tables, the certificates with subject and expiry, the PROFIBUS GSD modules\n"
                   "and the SHA-256 of bank1.bin and bank2.bin when they are current."),
    runReport,
    true,
}};

const CliCommand& self() {
    for (const CliCommand& c : registeredCommands())
        if (c.name == QLatin1String("report")) return c;
    Q_UNREACHABLE();
}

int runReport(const QStringList& args) {
    if (args.size() != 2)
        return usageError(self(),
                          QStringLiteral("a configuration directory and a PDF file are needed"));
    if (!QFileInfo(args.at(0)).isDir()) {
        printErr(QStringLiteral("qs40283-cli: %1: no such configuration directory")
                     .arg(QDir::toNativeSeparators(args.at(0))));
        return ExitFailure;
    }
    TextTable texts;
    texts.loadDefaults();
    writeHandoverReport(args.at(0), args.at(1), texts);
    printOut(QDir::toNativeSeparators(args.at(1)));
    return ExitOk;
}

} // namespace
