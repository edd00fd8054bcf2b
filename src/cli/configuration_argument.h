#pragma once

#include "workspace/named_path.h"

#include <QString>

#include <functional>

// A configuration as the user names it on the command line, the one rule of every command.
// A bare name (no folder separator, not "." or "..") names a configuration in the data
// folder's PROJECTS, wherever the tool is run from and whether it runs portable or
// installed; for an existing configuration, a folder of that name in the current folder
// still comes first, so scripts run from inside PROJECTS keep working. Any other text is a
// path resolved against the current folder by the one path rule (workspace/named_path.h).
// `configurationsDir` is asked for only when a bare name needs it, so a command given a path never
// makes the data folder.
enum class ConfigurationUse {
    Existing, // to read or change
    New,      // to be made (new, duplicate, import): a bare name is always made in PROJECTS
};

bool isBareConfigurationName(const QString& typed);
NamedPath configurationArgument(const QString& typed, ConfigurationUse use,
                                const std::function<QString()>& configurationsDir);
