/*
 * Runs the export and the import of one rule list through UserDialogs, so that the file pickers,
 * the overwrite question and the messages all go through that one seam. Export writes rulesCsv of
 * the given list with writeFileAtomically. Import reads the chosen file with the MaxRuleCsvBytes
 * limit and hands its text to importRulesCsv, which replaces the list. The result is a new table,
 * and the table passed in stays as it was.
 */
#include "ui/topic_editor/rule_csv_transfer.h"

#include "common/atomic_file.h"
#include "common/text_index.h"
#include "texts/text_table.h"
#include "ui/user_dialogs.h"

#include <QDir>
#include <QFileInfo>

namespace {

QString withCsvExtension(const QString& path) {
    // A suffix is added only when there is none: "rules" becomes "rules.csv", while "rules.txt"
    // stays as typed.
    return QFileInfo(path).suffix().isEmpty() ? path + QStringLiteral(".csv") : path;
}

} // namespace

bool exportRulesToFile(const TopicTable& table, RuleList list, const QString& startDir,
                       UserDialogs& dialogs, const TextTable& texts) {
    const QString chosen =
        dialogs.pickSaveFile(texts.text(TextExportTitle), startDir, texts.text(TextCsvFilter));
    // An empty path means the picker was cancelled, so nothing is written and no message appears.
    if (chosen.isEmpty()) return false;
    const QString path = withCsvExtension(chosen);
    // The check uses the path after the suffix was added. Choosing "rules" therefore asks about
    // "rules.csv" when that file exists, and a No returns false just as a cancel does.
    if (QFileInfo::exists(path) && !dialogs.askYesNo(texts.text(TextFileExists))) return false;
    writeFileAtomically(path, rulesCsv(table, list));
    // The message shows the path with the platform's own separators.
    dialogs.showInformation(texts.text(TextRulesExported).arg(QDir::toNativeSeparators(path)));
    return true;
}

std::optional<TopicTable> importRulesFromFile(const TopicTable& table, RuleList list,
                                              const TopicByteCounts& bytes, const QString& startDir,
                                              UserDialogs& dialogs, const TextTable& texts) {
    const QString path =
        dialogs.pickOpenFile(texts.text(TextImportTitle), startDir, texts.text(TextCsvFilter));
    // A cancelled picker gives nothing, so the caller knows no table was built.
    if (path.isEmpty()) return std::nullopt;
    // false asks importRulesCsv to replace the list rather than append to it. The path goes in
    // with native separators.
    return importRulesCsv(table, list, readWholeFile(path, MaxRuleCsvBytes), false, bytes, texts,
                          QDir::toNativeSeparators(path));
}
