#pragma once

#include "params/comm_params.h"

#include <QString>

// Reads ParGen.xml. Without a file every value takes its default. Otherwise the first
// node of the document is the root, whatever it is, and each value is read on its own:
// the first child element of that name, its content when it is a single text, else the
// value's fallback. Throws AppError with file, line and column when the file is not
// well-formed XML, and with the file and reason when it cannot be read.
CommParams loadCommParams(const QString& path);

// Writes ParGen.xml anew: the root Par_Gen, the comment "SW_VERSION = 1.001" after it,
// and the 115 values in order; UTF-8 without declaration, atomically. Throws AppError
// (leaving the previous file whole) when it cannot be written or a value holds a
// character XML cannot store.
void saveCommParams(const QString& path, const CommParams& params);

// The document saveCommParams writes.
QByteArray commParamsXml(const CommParams& params, const QString& pathForMessages);

inline const QString ParGenRoot = QStringLiteral("Par_Gen");
inline const QString SoftwareVersionComment = QStringLiteral("SW_VERSION = 1.001");
