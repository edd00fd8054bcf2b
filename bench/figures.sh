#!/usr/bin/env bash
# The command-line tool's figures, each measured side by side with its floor in one run:
#   compile of the largest configuration (a whole `qs40283-cli compile`, its checks and
#   writes included) against `xmllint --noout` on the same two files, and against a fair
#   floor: xmllint plus writing the two images with fsync and one folder fsync;
#   `qs40283-cli --help` against a minimal QCoreApplication program;
#   compile's peak resident memory; `map` with 1024 subscribe rules on one 8-byte range;
#   the GUI from start to its first paint against a bare Qt window with one label.
# Usage: bench/figures.sh [BUILD_DIR] (default build-bench, a Release build with QS_BENCH=ON).
# ROUNDS (default 21) sets the runs per figure; the medians are compared.
set -euo pipefail

build=$(cd "${1:-build-bench}" && pwd)
bin=$build/bin
runner=$bin/figures/figures_runner
rounds=${ROUNDS:-21}
for program in "$runner" "$bin/qs40283-cli" "$bin/qs40283" "$bin/figures/figures_minimal_core" \
    "$bin/figures/figures_bare_window"; do
    [[ -x $program ]] || { echo "figures: $program is missing (build $build first)" >&2; exit 1; }
done
command -v xmllint >/dev/null || { echo "figures: xmllint is missing (libxml2-utils)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$runner" configuration "$work/Largest"
"$runner" map-worst "$work/MapWorst"
# The GUI writes its settings and folders beside itself: a copy of it in a folder of its own.
mkdir -p "$work/gui"
cp "$bin/qs40283" "$work/gui/"
cp -r "$bin/LANGUAGE" "$work/gui/" 2>/dev/null || true
export QT_QPA_PLATFORM=offscreen
# The images the floor writes: those of a first compile run, which must pass its checks.
"$bin/qs40283-cli" compile "$work/Largest" >/dev/null

echo "load before: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores; $rounds rounds"
"$runner" paired "$rounds" \
    -- compile "$bin/qs40283-cli" compile "$work/Largest" \
    -- xmllint xmllint --noout "$work/Largest/ParGen.xml" "$work/Largest/MQTT_Set_Topic.xml" \
    -- writes :write-images "$work/floor" "$work/Largest/bin/bank1.bin" "$work/Largest/bin/bank2.bin" \
    -- help "$bin/qs40283-cli" --help \
    -- minimal "$bin/figures/figures_minimal_core" \
    -- map "$bin/qs40283-cli" map "$work/MapWorst" \
    -- gui QS_QUIT_AFTER_FIRST_PAINT=1 "$work/gui/qs40283" \
    -- window "$bin/figures/figures_bare_window" >"$work/figures"
echo "load after:  $(cut -d' ' -f1-3 /proc/loadavg)"

awk '
{ median[$1] = $2; least[$1] = $3; peak[$1] = $4 }
function line(what, value, unit, target) { printf "%-46s %7.2f %-3s (target %s)\n", what, value, unit, target }
END {
    print "median of whole processes:";
    for (name in median) printf "  %-10s %8.2f ms (least %.2f ms, peak %.1f MiB)\n", name, median[name], least[name], peak[name];
    line("compile / xmllint --noout", median["compile"] / median["xmllint"], "x", "<= 1.3");
    line("compile / (xmllint + image writes)", median["compile"] / (median["xmllint"] + median["writes"]), "x", "<= 1.1");
    line("qs40283-cli --help / minimal QCoreApplication", median["help"] / median["minimal"], "x", "<= 1.5");
    line("compile peak resident memory", peak["compile"], "MiB", "< 16");
    line("map, 1024 rules on bytes 0-7", median["map"], "ms", "< 50");
    line("GUI to first paint / bare window", median["gui"] / median["window"], "x", "<= 1.3");
}' "$work/figures"

# The same ratios in instructions, which the machine's load does not change (when valgrind
# is installed).
if command -v valgrind >/dev/null; then
    instructions() {
        valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" 2>&1 >/dev/null |
            awk '/refs:/ { gsub(",", "", $NF); print $NF }'
    }
    compile=$(instructions "$bin/qs40283-cli" compile "$work/Largest")
    xmllint=$(instructions xmllint --noout "$work/Largest/ParGen.xml" "$work/Largest/MQTT_Set_Topic.xml")
    help=$(instructions "$bin/qs40283-cli" --help)
    minimal=$(instructions "$bin/figures/figures_minimal_core")
    awk -v c="$compile" -v x="$xmllint" -v h="$help" -v m="$minimal" 'BEGIN {
        printf "instructions (valgrind): compile %.1f M / xmllint %.1f M = %.2f x; --help %.1f M / minimal %.1f M = %.2f x\n",
            c / 1e6, x / 1e6, c / x, h / 1e6, m / 1e6, h / m }'
fi
