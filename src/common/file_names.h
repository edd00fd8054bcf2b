#pragma once

#include <QString>

// A name that stays inside the folder it is joined to: not empty, no path separator of
// either platform, no NUL, and neither "." nor "..".
bool isBareFileName(const QString& name);
