#pragma once

#include "configuration/configuration_checks.h"

// A failed check before a compile run (`compile`, `update`), on standard error: the check's
// message and the step of the configurator that corrects it; with `forced` (compile --force)
// that the images were compiled anyway, else that nothing was written.
class TextTable;
void printCheckFailure(const ConfigurationFailure& failure, bool forced, const TextTable& texts);
