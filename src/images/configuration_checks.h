#pragma once

#include <QString>

#include <optional>

class TextTable;

// The step of the main window that corrects a failed check.
enum class FixingStep { Communication = 2, Topics = 3 };

struct ConfigurationFailure {
    FixingStep step;
    QString message; // the check's own message, as the editor shows it
};

// The checks that stand before every compile run: the parameter checks on ParGen.xml, then
// the topic checks on MQTT_Set_Topic.xml against the byte counts of ParGen.xml (the rules
// the topic editor holds). Steps 2 and 3 each check only their own file, so a byte count
// lowered in step 2 is caught here. Gives the first failure, or nothing when every check
// passes. Throws AppError when a file cannot be read.
std::optional<ConfigurationFailure> configurationCheckFailure(const QString& projectDir,
                                                              const TextTable& texts);
