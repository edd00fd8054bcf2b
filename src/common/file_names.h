#pragma once

#include <QString>

// A name that stays inside the folder it is joined to and that every platform can hold: not
// empty nor only blanks, no path separator of either platform, no NUL, and no blank or dot
// at its end (which also refuses "." and "..").
bool isBareFileName(const QString& name);
