#!/usr/bin/env bash
# The Windows test build's CMAKE_CROSSCOMPILING_EMULATOR: runs one test program under Wine in
# the build's Wine prefix (made before by run_windows_ctest.sh), with the DLL folders on
# Wine's PATH, Qt's plugins from the cross-built Qt and the offscreen platform.
# Usage: wine_run.sh PREFIX DLL_DIRS(colon-separated) PROGRAM [ARGS...]
set -euo pipefail
prefix=$1
dll_dirs=$2
shift 2
source "$(dirname "$0")/wine_env.sh"
export WINEPREFIX=$prefix
[ -f "$prefix/.created" ] || { echo "no Wine prefix at $prefix (run_windows_ctest.sh makes it)"; exit 1; }
windows_dirs=()
IFS=: read -r -a dirs <<<"$dll_dirs"
for dir in "${dirs[@]}"; do
    [ -d "$dir" ] || continue
    windows_dirs+=("Z:${dir//\//\\}")
    # Qt's plugins lie beside its bin folder.
    [ ! -d "$dir/../plugins/platforms" ] || export QT_PLUGIN_PATH="Z:$(cd "$dir/../plugins" && pwd | tr / '\\')"
done
WINEPATH=$(IFS=';'; echo "${windows_dirs[*]}")
export WINEPATH
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
exec "$WINE" "$@"
