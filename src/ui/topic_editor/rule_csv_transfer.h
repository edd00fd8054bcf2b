#pragma once

#include "topics/rule_csv.h"

#include <optional>

class TextTable;
class UserDialogs;

// The topic editor's CSV steps, through the dialog seam.

// Asks for a file (".csv" added when the name has no extension, an existing file only
// after a yes) and writes the list's rules to it. False when the user cancelled.
bool exportRulesToFile(const TopicTable& table, RuleList list, const QString& startDir,
                       UserDialogs& dialogs, const TextTable& texts);

// Asks for a file and gives the table with the list replaced by its rules, for the editor
// to show (nothing is saved); nothing when the user cancelled. Throws AppError, naming
// the CSV line and column, when the file is refused.
std::optional<TopicTable> importRulesFromFile(const TopicTable& table, RuleList list,
                                              const TopicByteCounts& bytes, const QString& startDir,
                                              UserDialogs& dialogs, const TextTable& texts);
