/*
 * Turns a configuration into its GSD file. ParGen.xml is read once, its parameters become the two
 * area sizes, gsdFileText builds the text, and writeGsdFile hands it to the atomic writer.
 */
#include "gsd/gsd_generator.h"

#include "common/atomic_file.h"
#include "gsd/gsd_file.h"
#include "params/par_gen_file.h"
#include "params/profibus_byte_counts.h"
#include "workspace/workspace.h"

GsdSizes gsdSizesOf(const CommParams& params) {
    const ProfibusByteCounts counts = profibusByteCounts(params);
    // The sizes are crossed: the converter's output count becomes the file's input length, and its
    // input count becomes the output length.
    return {counts.output, counts.input};
}

std::optional<QByteArray> gsdFileOf(const QString& configurationDir) {
    const ParGenFile parGen = readParGen(ConfigurationFiles::of(configurationDir).parGen);
    if (!parGen.present) return std::nullopt;
    const GsdSizes sizes = gsdSizesOf(parGen.params);
    return gsdFileText(sizes.inputLength, sizes.outputLength);
}

void writeGsdFile(const QString& path, const QByteArray& text) {
    writeFileAtomically(path, text);
}
