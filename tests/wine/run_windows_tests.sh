#!/usr/bin/env bash
# Cross-compiles the Windows-only units with a small driver (windows_driver.cpp) using the
# MinGW-w64 compiler and runs it under Wine, in a Wine prefix of its own under the build
# folder. Exit 77 (a skip for CTest) with the reason when the compiler or Wine is missing or
# Wine cannot run a program here.
# Usage: run_windows_tests.sh SOURCE_DIR WORK_DIR
set -euo pipefail

source_dir=$1
work_dir=$2
skip() {
    echo "SKIP: $*"
    exit 77
}

compiler=x86_64-w64-mingw32-g++-posix
command -v "$compiler" >/dev/null ||
    skip "$compiler is not installed (Debian package g++-mingw-w64-x86-64-posix)"
# Debian's wine64 package puts the loader outside PATH.
wine=$(command -v wine64 || true)
[ -n "$wine" ] || [ ! -x /usr/lib/wine/wine64 ] || wine=/usr/lib/wine/wine64
[ -n "$wine" ] || skip "wine64 is not installed (Debian package wine64)"
wineserver=$(command -v wineserver || true)
[ -n "$wineserver" ] || [ ! -x /usr/lib/wine/wineserver64 ] || wineserver=/usr/lib/wine/wineserver64

mkdir -p "$work_dir"
driver=$work_dir/windows_driver.exe
launcher=()
if command -v ccache >/dev/null; then launcher=(ccache); fi
# Static, so that Wine needs none of MinGW's run-time DLLs.
"${launcher[@]}" "$compiler" -std=c++20 -O1 -Wall -Wextra -Wshadow -Werror -static \
    -I "$source_dir/src" -o "$driver" \
    "$source_dir/tests/wine/windows_driver.cpp" "$source_dir/src/device/windows_icmp_echo.cpp" \
    -liphlpapi -lws2_32

export WINEPREFIX=$work_dir/wine-prefix
export WINEDEBUG=-all
# No Mono or Gecko installer at the creation of the prefix: nothing here needs them.
export WINEDLLOVERRIDES="mscoree,mshtml="
# The Wine server of this prefix ends with the test, not seconds later.
stop_server() { [ -z "$wineserver" ] || "$wineserver" -k >/dev/null 2>&1 || true; }
trap stop_server EXIT

# The first start creates the prefix, which takes a while.
if ! hello=$("$wine" "$driver" --hello 2>"$work_dir/wine-start.log"); then
    skip "Wine cannot run a 64-bit Windows program here: $(tail -n 3 "$work_dir/wine-start.log" | tr '\n' ' ')"
fi
echo "$hello"
"$wine" "$driver"
