#pragma once

#include "params/comm_params.h"

#include <QByteArray>
#include <QString>
#include <optional>

// The two sizes of the GSD file: input length from PROFINET_NB_OUT (the converter's output
// area is the master's input), output length from PROFINET_NB_IN, both read as the device
// image reads them (params/profibus_byte_counts.h).
struct GsdSizes {
    qint32 inputLength = 0;
    qint32 outputLength = 0;
};
GsdSizes gsdSizesOf(const CommParams& params);

// The GSD file of the configuration in configurationDir, from one read of its ParGen.xml; nothing
// when the configuration has no ParGen.xml yet. Throws AppError for a ParGen.xml that cannot
// be read or is not well-formed, and for sizes the file cannot describe.
std::optional<QByteArray> gsdFileOf(const QString& configurationDir);

// Writes the file through the safe writer (never through a link). Throws AppError.
void writeGsdFile(const QString& path, const QByteArray& text);
