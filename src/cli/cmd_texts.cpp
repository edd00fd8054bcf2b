// qs40283-cli texts [--language FILE]: the text table as a language file, the starting
// point of a translation.
#include "cli/command.h"
#include "common/atomic_file.h"
#include "texts/language_file.h"
#include "texts/text_table.h"
#include "workspace/named_path.h"

#include <cstdio>

namespace {

const QChar Pilcrow(0x00B6);

// Every line quotes its text with pilcrows, so leading and trailing blanks survive.
// The byte-order mark matters: without one the loader reads the system's 8-bit code
// page, which would turn the UTF-8 pilcrows into two characters each.
QByteArray languageFileOf(const TextTable& table) {
    QString out;
    for (int index = 0; index < TextTable::OverrideLimit; ++index)
        out += QStringLiteral("STR%1 = ").arg(index) + Pilcrow + table.text(index) + Pilcrow +
               QLatin1Char('\n');
    return QByteArray("\xEF\xBB\xBF") + out.toUtf8();
}

int runTexts(const CliCommand& self, const QStringList& args) {
    QString languageFile;
    bool haveLanguage = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args.at(i);
        QString value;
        if (arg == QLatin1String("--language")) {
            if (i + 1 >= args.size())
                return usageError(self, QStringLiteral("--language needs a file"));
            value = args.at(++i);
        } else if (arg.startsWith(QLatin1String("--language="))) {
            value = arg.mid(int(sizeof("--language=")) - 1);
        } else {
            return usageError(self, QStringLiteral("unexpected argument \"%1\"").arg(arg));
        }
        if (haveLanguage) return usageError(self, QStringLiteral("--language given twice"));
        if (value.isEmpty()) return usageError(self, QStringLiteral("--language needs a file"));
        languageFile = resolvedPath(value);
        haveLanguage = true;
    }

    TextTable table;
    table.loadDefaults();
    // Read here rather than through loadLanguageFile, which ignores a file it cannot read:
    // a file the user names must exist. readWholeFile throws AppError with the reason.
    if (haveLanguage) applyLanguageText(table, decodeLanguageBytes(readWholeFile(languageFile)));

    const QByteArray bytes = languageFileOf(table);
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fflush(stdout);
    return ExitOk;
}

CliCommand textsCommand() {
    CliCommand c;
    c.name = QStringLiteral("texts");
    c.usage = QStringLiteral("texts [--language FILE]");
    c.summary = QStringLiteral(
        "Prints texts 0 to 5099 as a language file (UTF-8 with a byte-order mark), one line\n"
        "STR<index> = \u00B6<text>\u00B6 each; with --language, after applying FILE as the program "
        "does.\n"
        "Loading the output gives the same texts, except texts holding \"\u00B6\", \"/#/\" or a\n"
        "line break: those cannot round-trip.");
    c.run = [](const QStringList& args) { return runTexts(textsCommand(), args); };
    return c;
}

const CommandRegistration registration(textsCommand());

} // namespace
