#pragma once

#include "workspace/named_path.h"

#include <QString>

#include <functional>

// A configuration as the user names it on the command line, the one rule of every command,
// for the configurations it reads and those it makes alike. A bare name (no folder
// separator, not "." or "..") is PROJECTS/NAME of the data folder, wherever the tool is run
// from and whether it runs portable or installed, unless the current folder holds a
// configuration of that name (holdsConfiguration): then it is that one, so scripts run from
// inside PROJECTS or beside their configurations keep working, and a plain folder of the same
// name in the current folder is never taken for one. A configuration to be made from another
// (duplicate) goes beside its source when the source was found in the current folder. Any
// other text is a path resolved against the current folder by the one path rule
// (workspace/named_path.h). `configurationsDir` is asked for only when a bare name needs it,
// so a command given a path never makes the data folder.
enum class ConfigurationUse {
    Existing, // to read or change
    New,      // to be made (new, duplicate, import)
};

bool isBareConfigurationName(const QString& typed);

// A folder that holds a configuration: one with its parameters (ParGen.xml), its rules
// (MQTT_Set_Topic.xml) or the bin folder that New Configuration makes first.
bool holdsConfiguration(const QString& dir);

// A bare name that the current folder holds a configuration of: the name is that one.
bool isConfigurationInCurrentFolder(const QString& typed);

// besideFolder: for a configuration made from another found in the current folder, that
// folder (where a bare name is then made); empty otherwise.
NamedPath configurationArgument(const QString& typed, ConfigurationUse use,
                                const std::function<QString()>& configurationsDir,
                                const QString& besideFolder = {});
