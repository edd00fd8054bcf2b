#!/usr/bin/env bash
# The package's binaries as dpkg-buildflags asked for them (make package): every program and
# the module linked with full RELRO and BIND_NOW, every source compiled with dpkg's
# optimisation and nothing of CMake's build types after it.
# usage: check-build-flags.sh BUILD_DIR
set -euo pipefail
build=$1
fail() { echo "check-build-flags: $*" >&2; exit 1; }

for binary in "$build"/bin/qs40283 "$build"/bin/qs40283-cli "$build"/bin/qs40283-cli-extra \
    "$build"/bin/qs40283-features.so; do
    [ -f "$binary" ] || fail "$binary is missing"
    dynamic=$(readelf -d "$binary")
    grep -q 'BIND_NOW' <<<"$dynamic" || fail "$binary: linked without BIND_NOW"
    readelf -l "$binary" | grep -q GNU_RELRO || fail "$binary: linked without RELRO"
done
optimisation=$(dpkg-buildflags --get CXXFLAGS | grep -o -- '-O[0-9s]' | tail -n1)
while IFS= read -r line; do
    last=$(grep -o -- ' -O[0-9sg]' <<<"$line" | tail -n1 | tr -d ' ')
    [ "$last" = "$optimisation" ] || fail "compiled with $last instead of $optimisation: $line"
done < <(grep '"command"' "$build/compile_commands.json")
echo "build flags OK: dpkg's $optimisation, BIND_NOW and RELRO in every binary"
