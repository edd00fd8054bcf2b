#pragma once

#include <QString>

// A name that stays inside the folder it is joined to: not empty, no path separator of
// either platform, no NUL, and neither "." nor "..".
bool isBareFileName(const QString& name);

// A name that Windows cannot hold as a file or folder name: one of its device names (CON,
// PRN, AUX, NUL, COM0 to COM9, LPT0 to LPT9, also with the superscript digits 1 to 3), alone
// or before an extension, in any letter case; or a name holding one of < > : " / \ | ? *.
// Checked on every platform, since files travel between machines.
bool isRefusedByWindows(const QString& name);
