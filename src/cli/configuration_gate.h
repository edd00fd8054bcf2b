#pragma once

#include "configuration/configuration_checks.h"
#include "operations/compile_operation.h"

// A failed check before a compile run (`compile`, `update`), on standard error: the check's
// message and the step of the configurator that corrects it; with `forced` (compile --force)
// that the images were compiled anyway, else that nothing was written.
class TextTable;
void printCheckFailure(const ConfigurationFailure& failure, bool forced, const TextTable& texts);

// The warnings that stop nothing (the broker fields left empty, overlapping subscribe rules),
// on standard error.
void printConfigurationWarnings(const CompileOutcome& outcome, const TextTable& texts);
