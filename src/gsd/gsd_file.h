#pragma once

#include <QByteArray>
#include <QString>

// The PROFIBUS GSD file of the converter. Everything in it is fixed except the two sizes:
// inputLength, the bytes the converter sends to the master (the master's inputs), and
// outputLength, the bytes the master sends to it. Each area is described by modules of at
// most 64 bytes, input modules first.

// Modules needed for one area: the size divided by 64, rounded up; 0 for a size of 0 or less.
qint64 gsdModuleCount(qint64 areaLength);

// Refuse sizes that would need more modules than this: such a file would be absurdly large.
constexpr qint64 MaxGsdModules = 65535;

// The whole file: ASCII, every line ended by CR LF. Throws AppError when the sizes need more
// than MaxGsdModules modules.
QByteArray gsdFileText(qint32 inputLength, qint32 outputLength);

// The chosen name as it is when it ends with ".gsd" in any letter case, else with ".gsd" added.
QString gsdFileName(const QString& chosen);
