#!/usr/bin/env bash
# The Windows test build's CMAKE_CROSSCOMPILING_EMULATOR: runs one test program under Wine in
# the build's Wine prefix (made before by run_windows_ctest.sh), with the DLL folders on
# Wine's PATH, Qt's plugins from the cross-built Qt and the offscreen platform. A test whose
# source uses MosquittoBroker gets a broker started here on the Linux side
# (tests/windows/test_broker.sh), named in QS_TEST_BROKER, and ended after the test.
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

source_dir=$(cd "$(dirname "$0")/../.." && pwd)
name=$(basename "$1" .exe)
if grep -qs MosquittoBroker "$source_dir/tests/$name.cpp" "$source_dir/tests/ui/$name.cpp"; then
    broker_dir=$(mktemp -d "${TMPDIR:-/tmp}/qs-wine-broker.XXXXXX")
    trap '"$source_dir/tests/windows/test_broker.sh" stop "$broker_dir"; rm -rf "$broker_dir"' EXIT
    if ports=$("$source_dir/tests/windows/test_broker.sh" start "$broker_dir"); then
        export QS_TEST_BROKER="$ports;Z:${broker_dir//\//\\}"
    else
        echo "the test's broker did not start: $ports"
    fi
fi
# Qt Test sends its log to the debugger's channel when the program has no console (as under
# Wine with a pipe for its output): a test's log goes to a file, shown when it ends.
if [ $# = 1 ] && [[ $name == test_* ]]; then
    log=$(mktemp "${TMPDIR:-/tmp}/qs-wine-test.XXXXXX")
    status=0
    "$WINE" "$1" -o "Z:${log//\//\\},txt" || status=$?
    cat "$log"
    rm -f "$log"
    exit $status
fi
"$WINE" "$@"
