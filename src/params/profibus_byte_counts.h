#pragma once

#include "params/comm_params.h"

// The sizes of the converter's two PROFIBUS data areas, read everywhere as the device image
// reads them: leading blanks, an optional sign, decimal digits or hexadecimal ones after "$",
// "x" or "0x"; any other text gives 244. The parameter check is stricter (plain decimals from
// 0 to 244), so a configuration that passes it means the same to every reader.
struct ProfibusByteCounts {
    // PROFINET_NB_IN: the converter's input area, which the master writes (the master's
    // output); publish rules read it.
    qint32 input = 244;
    // PROFINET_NB_OUT: the converter's output area, which the master reads (the master's
    // input); subscribe rules write it.
    qint32 output = 244;

    bool operator==(const ProfibusByteCounts&) const = default;
};

ProfibusByteCounts profibusByteCounts(const CommParams& params);
