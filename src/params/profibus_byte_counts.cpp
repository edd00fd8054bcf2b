/*
 * Reads both PROFIBUS area sizes from the parameters. Each falls back to 244 through wideIntegerOr
 * when its text does not read as a number.
 */
#include "params/profibus_byte_counts.h"

#include "common/int_read.h"
#include "params/param_names.h"

namespace {

constexpr qint32 AreaFallback = 244;

} // namespace

ProfibusByteCounts profibusByteCounts(const CommParams& params) {
    return {wideIntegerOr(params.value(QString::fromLatin1(ParamName::ConverterInputBytes)),
                          AreaFallback),
            wideIntegerOr(params.value(QString::fromLatin1(ParamName::ConverterOutputBytes)),
                          AreaFallback)};
}
