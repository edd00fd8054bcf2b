// qs40283-cli texts [--language FILE]: the text table as a language file, the starting
// point of a translation.
#include "cli/command.h"
#include "cli/command_args.h"
#include "cli/commands.h"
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

} // namespace

int runTexts(const CommandArgs& args) {
    if (!args.positional().isEmpty())
        throw UsageError{
            QStringLiteral("unexpected argument \"%1\"").arg(args.positional().first())};
    TextTable table = args.texts();
    // Read here rather than through loadLanguageFile, which ignores a file it cannot read:
    // a file the user names must exist. readWholeFile throws AppError with the reason.
    if (args.has("--language"))
        applyLanguageText(
            table, decodeLanguageBytes(readWholeFile(resolvedPath(args.value("--language")))));

    const QByteArray bytes = languageFileOf(table);
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fflush(stdout);
    return ExitOk;
}
