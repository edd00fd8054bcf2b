#pragma once

#include "configuration/configuration_snapshot.h"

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
// the topic checks on MQTT_Set_Topic.xml against the byte counts of ParGen.xml (the checks
// of both editors, and those that make sure the device can take every value). Steps 2 and 3
// each check only their own file, so a byte count lowered in step 2 is caught here. Rules are
// named by their row in the file. Gives the first failure, or nothing when every check passes.
std::optional<ConfigurationFailure> configurationCheckFailure(const ConfigurationSnapshot& snapshot,
                                                              const TextTable& texts);
