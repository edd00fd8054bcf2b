#pragma once

#include <QString>

// A name that stays inside the folder it is joined to and that every platform can hold: not
// empty nor only blanks, no path separator of either platform, no NUL, and no blank or dot
// at its end (which also refuses "." and "..").
bool isBareFileName(const QString& name);

// A name that Windows cannot hold as a file or folder name: one of its device names (CON,
// CONIN$, CONOUT$, PRN, AUX, NUL, COM0 to COM9, LPT0 to LPT9, also with the superscript
// digits 1 to 3), alone
// or before an extension, in any letter case; or a name holding one of < > : " / \ | ? *.
// Checked on every platform, since files travel between machines.
bool isRefusedByWindows(const QString& name);

// A name holding a control character (U+0000 to U+001F, U+007F to U+009F): settings and
// messages could not show it, and a terminal would act on it.
bool holdsControlCharacter(const QString& name);

// A name as a message shows it: every control character written out (\r, \n, \t, else \xHH),
// so that a name from a file (an archive's entry) cannot act on the terminal or break the line.
QString controlCharactersShown(const QString& name);

// The one rule for the file name of a certificate in a configuration's Certificates folder,
// wherever the name comes from (an archive, a copied file, ParGen.xml): a bare file name
// that Windows can hold, without control characters, and not one of this program's own
// working files (the lock file, a writer's temporary).
bool isAcceptedCertificateFileName(const QString& name);
