#!/usr/bin/env bash
# Runs the Windows test build's tests under Wine (CTest's label "windows"): makes the build's
# Wine prefix first, with a time limit (a first start must never hang the run), then CTest
# with the emulator the build was configured with (tests/windows/wine_run.sh). Exit 77 (a
# skip) with the reason when Wine cannot make its prefix.
# Usage: run_windows_ctest.sh BUILD_DIR [ctest options...]
set -euo pipefail
build=$1
shift
source "$(dirname "$0")/wine_env.sh"
wine_prepare "$build/wine-prefix" 300 || exit $?
trap wine_stop EXIT
cd "$build"
# The broker tests start mosquitto themselves where they find it; under Wine they do not, and
# say so in their skip message.
ctest -L windows --output-on-failure --timeout 600 -j "${JOBS:-2}" "$@"
