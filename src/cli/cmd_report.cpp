#include "cli/command.h"
#include "report/handover_report.h"
#include "texts/text_table.h"
#include "workspace/named_path.h"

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
    const QString dir = resolvedPath(args.at(0));
    const QString file = resolvedTarget(args.at(1));
    if (!QFileInfo(dir).isDir()) {
        printErr(QStringLiteral("qs40283-cli: %1: no such configuration directory")
                     .arg(QDir::toNativeSeparators(dir)));
        return ExitFailure;
    }
    TextTable texts;
    texts.loadDefaults();
    writeHandoverReport(dir, file, texts);
    printOut(QDir::toNativeSeparators(file));
    return ExitOk;
}

} // namespace
