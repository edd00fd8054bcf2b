#!/usr/bin/env bash
# `make windows`: the Windows program cross-built on Debian, and its installer.
#   1. the packages it needs (scripts/install-windows-deps.sh);
#   2. the Windows dependencies from Debian's source packages, into the cache
#      (scripts/build-windows-deps.sh: built once per version, reused after);
#   3. the program in build-windows/ with the MinGW-w64 toolchain file, the deploy step
#      and the installer build-windows/QS40283-<version>-setup.exe (makensis).
# `make windows-test` (--tests): instead of 3, the test programs in build-windows-test/, run
# under Wine by CTest's label "windows", then that build's installer under Wine.
# Each step's time is printed. QS_WINDOWS_BUILD / QS_WINDOWS_TEST_BUILD name other folders.
# --cached: no package installs and no dependency builds, the cache as it is (make test).
#   scripts/build-windows.sh [--tests] [--cached]
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
tests=0
cached=0
for arg in "$@"; do
    case $arg in
        --tests) tests=1 ;;
        --cached) cached=1 ;;
        *) echo "unknown option $arg" >&2; exit 2 ;;
    esac
done
JOBS=${JOBS:-$(nproc)}
export JOBS

step() { # name command...
    local started=$SECONDS name=$1
    shift
    echo "== $name"
    "$@"
    echo "== $name: $((SECONDS - started)) s"
}

if [ $cached = 0 ]; then
    step "packages" "$repo/scripts/install-windows-deps.sh"
    step "dependencies" "$repo/scripts/build-windows-deps.sh"
fi
prefixes=$("$repo/scripts/build-windows-deps.sh" --print-prefix)
launcher=()
if command -v ccache >/dev/null; then
    launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
configure() { # build-folder extra-options...
    local build=$1
    shift
    cmake -S "$repo" -B "$build" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$repo/cmake/mingw-w64-x86_64.cmake" \
        -DCMAKE_PREFIX_PATH="$prefixes" \
        -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
        -DQS_QT_TRANSLATIONS_DIR=/usr/share/qt6/translations \
        "${launcher[@]}" "$@"
}

if [ $tests = 0 ]; then
    build=${QS_WINDOWS_BUILD:-$repo/build-windows}
    step "configure" configure "$build" -DCMAKE_BUILD_TYPE=Release -DQS_TESTS=OFF
    step "build" cmake --build "$build" --parallel "$JOBS"
    step "installer" cmake --build "$build" --target installer
    ls -l "$build"/QS40283-*-setup.exe
    exit 0
fi

build=${QS_WINDOWS_TEST_BUILD:-$repo/build-windows-test}
# Debug without debug information: the quickest to compile and link; the tests run as they do
# on Linux, under Wine (tests/windows/wine_run.sh, with the DLL folders on Wine's PATH).
dll_dirs=$(tr ';' '\n' <<<"$prefixes" | sed 's|$|/bin|' | tr '\n' ':')
dll_dirs+="$(dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name=libstdc++-6.dll)"):/usr/x86_64-w64-mingw32/lib"
step "configure tests" configure "$build" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-O0 \
    -DQS_TESTS=ON \
    "-DCMAKE_CROSSCOMPILING_EMULATOR=$repo/tests/windows/wine_run.sh;$build/wine-prefix;$dll_dirs"
step "build tests" cmake --build "$build" --parallel "$JOBS"
step "tests under Wine" "$repo/tests/windows/run_windows_ctest.sh" "$build"
# The installer of this build (its programs are the ones just tested), installed, started and
# removed under Wine.
step "installer of the test build" cmake --build "$build" --target installer
version=$(sed -n 's/^project(qs40283 VERSION \([0-9.]*\).*/\1/p' "$repo/CMakeLists.txt")
step "installer under Wine" "$repo/tests/windows/test_windows_installer.sh" \
    "$build/QS40283-$version-setup.exe" "$build/installer-test" "$version"
