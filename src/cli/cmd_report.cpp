#include "cli/command.h"
#include "common/atomic_file.h"
#include "report/handover_report.h"
#include "texts/language_file.h"
#include "texts/text_table.h"
#include "workspace/named_path.h"

#include <QDir>
#include <QFileInfo>

namespace {

int runReport(const QStringList& args);

const CommandRegistration registration{{
    QStringLiteral("report"),
    QStringLiteral("report DIR FILE.pdf [--force] [--language FILE]"),
    QStringLiteral(
        "Writes the hand-over report of the configuration in DIR as one PDF: a cover with\n"
        "the device's identity, the parameters of the panels in use (secrets masked), both\n"
        "rule tables, the byte map, the certificates with subject and expiry, the PROFIBUS\n"
        "GSD modules, the SHA-256 of bank1.bin and bank2.bin when they are current and a\n"
        "sign-off block. An existing FILE.pdf is replaced only with --force. With\n"
        "--language the report speaks the language of that language file (for example\n"
        "LANGUAGE/Deutsch.lng)."),
    runReport,
    true,
}};

const CliCommand& self() {
    for (const CliCommand& c : registeredCommands())
        if (c.name == QLatin1String("report")) return c;
    Q_UNREACHABLE();
}

int runReport(const QStringList& args) {
    QStringList positional;
    bool force = false;
    QString languageFile;
    bool haveLanguage = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args.at(i);
        if (arg == QLatin1String("--force")) {
            force = true;
        } else if (arg == QLatin1String("--language") ||
                   arg.startsWith(QLatin1String("--language="))) {
            if (haveLanguage) return usageError(self(), QStringLiteral("--language given twice"));
            if (arg == QLatin1String("--language")) {
                if (i + 1 >= args.size())
                    return usageError(self(), QStringLiteral("--language needs a file"));
                languageFile = args.at(++i);
            } else {
                languageFile = arg.mid(qsizetype(sizeof("--language=")) - 1);
            }
            if (languageFile.isEmpty())
                return usageError(self(), QStringLiteral("--language needs a file"));
            haveLanguage = true;
        } else if (arg.startsWith(QLatin1String("--"))) {
            return usageError(self(), QStringLiteral("unknown option \"%1\"").arg(arg));
        } else {
            positional.append(arg);
        }
    }
    if (positional.size() != 2)
        return usageError(self(),
                          QStringLiteral("a configuration directory and a PDF file are needed"));
    const QString dir = resolvedPath(positional.at(0));
    const QString pdf = resolvedTarget(positional.at(1));
    if (!QFileInfo(dir).isDir()) {
        printErr(QStringLiteral("qs40283-cli: %1: no such configuration directory")
                     .arg(QDir::toNativeSeparators(dir)));
        return ExitFailure;
    }
    // Refused before any work, like gsd: a report handed over earlier is not replaced by
    // accident.
    const QFileInfo target(pdf);
    if (target.exists() || target.isSymLink()) {
        if (target.isDir()) {
            printErr(QStringLiteral("qs40283-cli: %1 is a directory")
                         .arg(QDir::toNativeSeparators(pdf)));
            return ExitFailure;
        }
        if (!force) {
            printErr(QStringLiteral("qs40283-cli: %1 exists; use --force to replace it")
                         .arg(QDir::toNativeSeparators(pdf)));
            return ExitFailure;
        }
    }
    TextTable texts;
    texts.loadDefaults();
    // A file the user names must exist and be readable: readWholeFile throws AppError
    // with the reason.
    if (haveLanguage) applyLanguageText(texts, decodeLanguageBytes(readWholeFile(languageFile)));
    writeHandoverReport(dir, pdf, texts);
    printOut(QDir::toNativeSeparators(pdf));
    return ExitOk;
}

} // namespace
