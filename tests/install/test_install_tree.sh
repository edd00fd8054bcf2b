#!/usr/bin/env bash
# The installed programs: `cmake --install` into a temporary root (DESTDIR), then the tool
# and the GUI run from there as an installed copy with HOME in a temporary folder. Their
# data must land in the user's data folder, and nothing may be written under the prefix.
# usage: test_install_tree.sh CMAKE BUILD_DIR SOURCE_DIR VERSION
set -euo pipefail
cmake=$1 build=$2 source=$3 version=$4

work=$(mktemp -d)
cleanup() {
    [ -n "${gui:-}" ] && kill "$gui" 2>/dev/null
    chattr -i "$work/locked" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

root=$work/root
DESTDIR=$root "$cmake" --install "$build" --prefix /usr >"$work/install.log" ||
    { cat "$work/install.log"; fail "cmake --install"; }
usr=$root/usr

for file in bin/qs40283 bin/qs40283-cli \
    share/qs40283/LANGUAGE/English.lng share/qs40283/LANGUAGE/Deutsch.lng \
    share/qs40283/LANGUAGE/Italiano.lng share/qs40283/LANGUAGE/Deutsch.bmp \
    share/qs40283/MASTER/README.txt share/qs40283/fonts/DejaVuSans.ttf \
    share/qs40283/fonts/DejaVuSans-Bold.ttf share/qs40283/fonts/DejaVuSansMono.ttf \
    share/qs40283/fonts/LICENSE-DejaVu.txt share/applications/com.tarvix.qs40283.desktop \
    share/icons/hicolor/16x16/apps/qs40283.png share/icons/hicolor/256x256/apps/qs40283.png \
    share/icons/hicolor/scalable/apps/qs40283.svg share/metainfo/com.tarvix.qs40283.metainfo.xml \
    share/man/man1/qs40283.1.gz share/man/man1/qs40283-cli.1.gz \
    share/bash-completion/completions/qs40283-cli share/doc/qs40283/copyright \
    share/mime/packages/qs40283.xml \
    share/doc/qs40283/changelog.gz; do
    [ -f "$usr/$file" ] || fail "not installed: /usr/$file"
done
# The GUI's module of on-demand features, where the GUI looks for it, with every symbol it needs.
module=$(find "$usr/lib" -path '*/qs40283/qs40283-features.so')
[ -n "$module" ] || fail "not installed: the module qs40283-features.so under /usr/lib/.../qs40283"
if ldd -r "$module" 2>&1 | grep -q 'undefined symbol'; then
    ldd -r "$module" 2>&1 | grep 'undefined symbol' | head >&2
    fail "the module lacks symbols"
fi
# Nothing installed may make the installed programs portable.
[ ! -e "$usr/bin/qs40283-portable.txt" ] || fail "the portable marker was installed"
gzip -dc "$usr/share/man/man1/qs40283-cli.1.gz" | grep -qF 'data\-dir' ||
    fail "the manual page lacks --data-dir"

snapshot() { (cd "$root" && find . -printf '%p %y %s %T@ %m\n' | LC_ALL=C sort); }
before=$(snapshot)

export HOME=$work/home
unset XDG_DATA_HOME XDG_CONFIG_HOME XDG_CACHE_HOME
mkdir -p "$HOME"
data=$HOME/.local/share/qs40283
cli=$usr/bin/qs40283-cli

# One version: the tool prints the project's.
[ "$("$cli" --version)" = "qs40283-cli $version" ] || fail "--version: $("$cli" --version)"

# A fixture configuration outside the prefix: read, changed, checked, compiled.
cp -r "$source/tests/data/install/Plant" "$work/Plant"
"$cli" get "$work/Plant" NTP_Poll_Time | grep -qx 'NTP_Poll_Time=3600' || fail "get"
"$cli" set "$work/Plant" Eth_Conn_Device_Name=line7 || fail "set"
[ "$("$cli" check "$work/Plant")" = OK ] || fail "check"
"$cli" compile "$work/Plant" >/dev/null || fail "compile"
[ "$(stat -c %s "$work/Plant/bin/bank1.bin")" = 2048 ] || fail "bank1.bin"

# A command of the helper program: the tool finds it where it was installed.
message=$("$cli" export 2>&1 || true)
[[ $message == *"usage: qs40283-cli export"* ]] || fail "the helper program is not found: $message"

# The report is drawn with the fonts of the share folder, which the helper program finds from
# its own folder: also where the system has no font at all.
printf '<?xml version="1.0"?>\n<fontconfig><dir>%s</dir><cachedir>%s</cachedir></fontconfig>\n' \
    "$work/no-fonts" "$work/font-cache" >"$work/no-fonts.conf"
FONTCONFIG_FILE=$work/no-fonts.conf "$cli" report "$work/Plant" "$work/report.pdf" >/dev/null ||
    fail "report"
grep -aq '/FontName */[A-Z]*+*DejaVuSans' "$work/report.pdf" ||
    fail "the report does not embed the installed DejaVu Sans"

# The update needs the data folder: made in the user's data folder, the updater looked for
# there (it is missing, so nothing is started).
set +e
message=$("$cli" update "$work/Plant" --ip 127.0.0.1 --option 2 2>&1 >/dev/null)
status=$?
set -e
[ $status = 1 ] || fail "update without an updater: exit $status ($message)"
[[ $message == *"$data/Ethernet_Update"*"updater program is missing"* ]] ||
    fail "update names another updater: $message"
for dir in MASTER PROJECTS LANGUAGE; do
    [ -d "$data/$dir" ] || fail "the tool did not make $data/$dir"
done

# A bare name is a configuration in the data folder's PROJECTS, installed as portable.
"$cli" new "Line 9" >/dev/null || fail "new with a bare name"
[ -d "$data/PROJECTS/Line 9/bin" ] || fail "new \"Line 9\" is not in $data/PROJECTS"
"$cli" set "Line 9" NTP_Poll_Time=3600 || fail "set with a bare name"
[ "$("$cli" check "Line 9")" = OK ] || fail "check with a bare name"

# The GUI, offscreen, with the data folder not made yet: it makes it at its start.
rm -rf "$HOME/.local"
QT_QPA_PLATFORM=offscreen "$usr/bin/qs40283" >"$work/gui.log" 2>&1 &
gui=$!
for _ in $(seq 1 600); do # up to a minute on a busy machine
    [ -d "$data/PROJECTS" ] && [ -d "$data/LANGUAGE" ] && [ -d "$data/MASTER" ] && break
    kill -0 "$gui" 2>/dev/null || { cat "$work/gui.log"; fail "the GUI ended at its start"; }
    sleep 0.1
done
[ -d "$data/PROJECTS" ] || { cat "$work/gui.log"; fail "the GUI made no data folder in $data"; }
kill "$gui"
wait "$gui" 2>/dev/null || true
gui=

# A data folder that cannot be written is named with the reason.
mkdir "$work/locked"
if [ "$(id -u)" = 0 ]; then
    chattr +i "$work/locked" 2>/dev/null || true
else
    chmod 555 "$work/locked"
fi
if touch "$work/locked/probe" 2>/dev/null; then
    rm -f "$work/locked/probe"
    echo "skipped the read-only data folder: this file system lets it be written anyway"
else
    message=$("$cli" --data-dir "$work/locked" update "$work/Plant" --ip 127.0.0.1 2>&1 || true)
    [[ $message == *"The folder \"$work/locked\" cannot be written ("* ]] ||
        fail "no word of the read-only data folder: $message"
fi

after=$(snapshot)
[ "$before" = "$after" ] || { diff <(echo "$before") <(echo "$after"); fail "written under the prefix"; }
echo "installed tree OK"
