#pragma once

#include "params/comm_params_schema.h"

#include <QString>

// How a value given for a parameter on the command line or in a spreadsheet is judged and
// echoed, the same for `set`, `send` and a series.

// The position of the first line break, tab or other control character, or -1: a value holding
// one would not read back as one line and is not what the device's fields take.
qsizetype firstControlCharacter(const QString& value);

// A refused value is echoed so the user sees what was taken, but never a secret's: terminal
// logs and CI output are read by others.
QString shownParamValue(const QString& name, const QString& value);

// What a value of the parameter's kind accepts, for the refusal.
QString acceptedParamValues(const ParamDef& def);
