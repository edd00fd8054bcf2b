#!/usr/bin/env bash
# make test's part of the Windows program: with the dependency cache complete (filled by
# make windows, or seeded here from the prebuilt archive in ../shared/windows-deps), the
# Windows test programs are built (in WORK_DIR) and run under Wine, then the installer made
# from that build is installed, started and removed under Wine (scripts/build-windows.sh
# --tests --cached). Only with QS_WINDOWS_TESTS=1 (make test QS_WINDOWS_TESTS=1).
# Exit 77 (a skip) with the reason when it is left out, the cache is incomplete, or Wine cannot
# make its prefix: the Linux suite never depends on it.
# Usage: run_windows_build_tests.sh SOURCE_DIR WORK_DIR
set -euo pipefail
source_dir=$1
work=$2
skip() {
    echo "SKIP: $*"
    exit 77
}
[ "${QS_WINDOWS_TESTS:-0}" = 1 ] ||
    skip "the Windows tests under Wine run with QS_WINDOWS_TESTS=1 (or make windows-test)"
command -v x86_64-w64-mingw32-g++-posix >/dev/null || skip "no MinGW-w64 (make windows installs it)"
command -v makensis >/dev/null || skip "no NSIS (make windows installs it)"
if ! "$source_dir/scripts/build-windows-deps.sh" --check >/dev/null 2>&1; then
    "$source_dir/scripts/build-windows-deps.sh" --seed || true
fi
if ! state=$("$source_dir/scripts/build-windows-deps.sh" --check 2>&1); then
    skip "the Windows dependency cache is not complete (make windows fills it): $state"
fi
QS_WINDOWS_TEST_BUILD=$work/test-build exec "$source_dir/scripts/build-windows.sh" --tests --cached
