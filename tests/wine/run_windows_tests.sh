#!/usr/bin/env bash
# Cross-compiles the Windows-only units with a small driver (windows_driver.cpp) using the
# MinGW-w64 compiler and runs it under Wine, in a Wine prefix of its own under the build
# folder. Exit 77 (a skip for CTest) with the reason when the compiler or Wine is missing or
# Wine cannot run a program here.
# Before that, every source file with a Windows branch (Q_OS_WIN) is compiled for its syntax
# against QT_HEADER_DIRS (this machine's Qt headers, colon-separated), when given.
# Usage: run_windows_tests.sh SOURCE_DIR WORK_DIR [QT_HEADER_DIRS]
set -euo pipefail

source_dir=$1
work_dir=$2
qt_header_dirs=${3:-}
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
    "$source_dir/src/broker/stream_socket.cpp" \
    -liphlpapi -lws2_32

if [ -n "$qt_header_dirs" ]; then
    includes=(-I "$source_dir/src")
    IFS=: read -r -a dirs <<<"$qt_header_dirs"
    for dir in "${dirs[@]}"; do
        # Only Qt's own folders: the system's and the Linux mkspecs would shadow MinGW's.
        case $dir in */qt6*) ;; *) continue ;; esac
        case $dir in *mkspecs*) continue ;; esac
        case " ${includes[*]} " in *" $dir "*) continue ;; esac
        includes+=(-I "$dir")
    done
    # A header with a Windows branch is checked through the source file of its name; the
    # broker's connect steps have theirs behind StreamSocket (built above), so they are
    # checked too.
    mapfile -t windows_sources < <( (grep -rl --include='*.cpp' --include='*.h' 'Q_OS_WIN' \
        "$source_dir/src" && echo "$source_dir/src/broker/net_probe.cpp") |
        sed 's/\.h$/.cpp/' | sort -u | while read -r f; do
        [ ! -f "$f" ] || echo "$f"
    done)
    for source in "${windows_sources[@]}"; do
        echo "syntax of the Windows branches: ${source#"$source_dir"/}"
        # Qt's headers for Linux draw -Wattributes under MinGW; that warning is theirs.
        "$compiler" -std=c++20 -fsyntax-only -Wall -Wextra -Wshadow -Werror -Wno-attributes \
            "${includes[@]}" "$source"
    done
fi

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
