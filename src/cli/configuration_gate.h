#pragma once

#include "configuration/configuration_snapshot.h"

class TextTable;

// The checks before a compile run, for `compile` and `update`, on the one read of the
// configuration. On a failure it prints the check's message and the step of the configurator
// that corrects it on standard error; it then gives false, unless `force` lets the run go on
// anyway (the failure is still printed).
bool configurationMayBeCompiled(const ConfigurationSnapshot& configuration, bool force,
                                const TextTable& texts);

// The warnings that stop nothing (the broker fields left empty), on standard error.
void printConfigurationWarnings(const ConfigurationSnapshot& configuration, const TextTable& texts);
