#!/usr/bin/env bash
# What `make windows` needs besides the project's own packages (scripts/install-deps.sh):
# Debian's source packages (a deb-src entry for the archive the machine already uses, added
# only when apt knows no sources yet), the MinGW-w64 compilers with posix threads, the MinGW
# zlib, NSIS, Wine for the tests, Ninja, Qt's host tools (moc, rcc, uic, lrelease) that
# the cross-built Qt uses, Xvfb and mosquitto for the tests, and ccache (scripts/build-windows.sh
# compiles through it: a second build of the program or its tests, or a CI run after another
# on the same machine, compiles only what changed). Installs only what is missing.
set -euo pipefail
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

if [ -z "$(apt-cache showsrc qt6-base 2>/dev/null | head -1)" ]; then
    sources=/etc/apt/sources.list.d/qs40283-deb-src.sources
    echo "Adding Debian's source packages: $sources"
    {
        # The deb822 entries as they are, as deb-src.
        for file in /etc/apt/sources.list.d/*.sources; do
            [ -f "$file" ] && [ "$file" != "$sources" ] || continue
            sed -n '/^Types:.*\bdeb\b/,/^$/p' "$file" | sed 's/^Types:.*/Types: deb-src/'
            echo
        done
    } | $SUDO tee "$sources.tmp" >/dev/null
    # The one-line form of /etc/apt/sources.list, if the machine uses that.
    if [ -f /etc/apt/sources.list ]; then
        grep -E '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' |
            $SUDO tee /etc/apt/sources.list.d/qs40283-deb-src.list >/dev/null || true
    fi
    $SUDO mv "$sources.tmp" "$sources"
    $SUDO apt-get update -qq
fi

"$(dirname "$0")/install-deps.sh" \
    g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix libz-mingw-w64-dev \
    nsis wine64 ninja-build \
    qt6-base-dev-tools qt6-l10n-tools qt6-translations-l10n \
    xvfb openbox imagemagick mosquitto ccache
