#pragma once

#include <QString>

// The checks before a compile run, for `compile` and `update`: runs the parameter and topic
// checks of the configuration in dir. On a failure it prints the check's message and the
// step of the configurator that corrects it on standard error; it then gives false, unless
// `force` lets the run go on anyway (the failure is still printed). Throws AppError when a
// file cannot be read.
bool configurationMayBeCompiled(const QString& dir, bool force);
