# Sourced by the Windows test scripts: finds Wine (Debian's wine64 package puts the loader
# outside PATH) and prepares a Wine prefix of the caller's own, created once with a time
# limit so that a first start never hangs a test run. Sets WINE, WINESERVER, WINEPREFIX.
# wine_prepare <prefix folder> [seconds]: returns 77 (a skip) with the reason when Wine is
# missing or cannot create the prefix in time.
WINE=$(command -v wine64 || true)
[ -n "$WINE" ] || [ ! -x /usr/lib/wine/wine64 ] || WINE=/usr/lib/wine/wine64
WINESERVER=$(command -v wineserver || true)
[ -n "$WINESERVER" ] || [ ! -x /usr/lib/wine/wineserver64 ] || WINESERVER=/usr/lib/wine/wineserver64
export WINEDEBUG=${WINEDEBUG:--all}
# No Mono or Gecko installer at the creation of the prefix: nothing here needs them.
export WINEDLLOVERRIDES="mscoree,mshtml="

wine_prepare() {
    local prefix=$1 seconds=${2:-300}
    if [ -z "$WINE" ]; then
        echo "SKIP: wine64 is not installed (Debian package wine64)"
        return 77
    fi
    export WINEPREFIX=$prefix
    mkdir -p "$prefix"
    if [ ! -f "$prefix/.created" ]; then
        if ! timeout "$seconds" "$WINE" wineboot --init >"$prefix.log" 2>&1 ||
            ! timeout "$seconds" "$WINESERVER" -w; then
            wine_stop
            echo "SKIP: Wine could not create its prefix within $seconds s: $(tail -n 3 "$prefix.log" | tr '\n' ' ')"
            return 77
        fi
        touch "$prefix/.created"
    fi
}

# Ends this prefix's Wine server (and so every program still running in it).
wine_stop() {
    [ -z "$WINESERVER" ] || [ -z "${WINEPREFIX:-}" ] || "$WINESERVER" -k >/dev/null 2>&1 || true
}

# wine_wait [seconds]: waits until every program of the prefix has ended.
wine_wait() {
    timeout "${1:-120}" "$WINESERVER" -w
}

# The Linux path of a Windows path in this prefix.
wine_unix_path() {
    "$WINE" winepath -u "$1" 2>/dev/null | tr -d '\r'
}
