#!/usr/bin/env bash
# The Windows installer under Wine, as a user's machine would see it: installs silently (/S)
# with every default section, checks the installed program files, the start-menu entry with
# its icon, the command-line tool on PATH (it answers --version there), and that the
# uninstaller removes the program, the entry and the PATH entry but keeps the user's data
# folder (%LOCALAPPDATA%\qs40283). Exit 77 (a skip) with the reason when Wine is missing.
# Usage: test_windows_installer.sh INSTALLER WORK_DIR VERSION
set -euo pipefail
installer=$1
work=$2
version=$3
source "$(dirname "$0")/wine_env.sh"
fail() {
    echo "FAIL: $*"
    exit 1
}

[ -f "$installer" ] || fail "no installer at $installer"
mkdir -p "$work"
# A fresh prefix each run: the installer must work on a machine that never saw it.
rm -rf "$work/installer-prefix"
wine_prepare "$work/installer-prefix" || exit $?
trap wine_stop EXIT

local_app_data=$(wine_unix_path "$("$WINE" cmd /c echo %LOCALAPPDATA% | tr -d '\r')")
program_files=$(wine_unix_path 'C:\Program Files')
start_menu=$(wine_unix_path 'C:\ProgramData\Microsoft\Windows\Start Menu\Programs')
[ -n "$local_app_data" ] && [ -n "$program_files" ] || fail "Wine gave no folders"
data=$local_app_data/qs40283
mkdir -p "$data/PROJECTS/Kept"
echo "the user's own" >"$data/PROJECTS/Kept/note.txt"

echo "installing silently: $(basename "$installer")"
timeout 300 "$WINE" "$installer" /S || fail "the installer ended with $?"
wine_wait 120 || fail "the installer's programs did not end"
installed=$program_files/QS40283
for file in bin/qs40283.exe bin/qs40283-cli.exe bin/platforms/qwindows.dll \
    bin/platforms/qoffscreen.dll bin/translations/qtbase_de.qm share/qs40283/LANGUAGE/English.lng \
    Uninstall.exe; do
    [ -f "$installed/$file" ] || fail "not installed: $file"
done
[ -f "$start_menu/QS40283 Configurator.lnk" ] || fail "no start-menu entry"
links=$(find "$start_menu" -iname '*qs40283*' | wc -l)
[ "$links" = 1 ] || fail "$links start-menu entries instead of one"
environment='HKLM\SYSTEM\CurrentControlSet\Control\Session Manager\Environment'
"$WINE" reg query "$environment" /v Path | tr -d '\r' | grep -qi 'QS40283\\bin' ||
    fail "the command-line tool's folder is not on PATH"
"$WINE" reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\QS40283' /v DisplayVersion |
    tr -d '\r' | grep -q "$version" || fail "the uninstall entry does not name version $version"
# A new command prompt finds the tool through PATH.
answer=$(timeout 120 "$WINE" cmd /c qs40283-cli --version 2>&1 | tr -d '\r')
echo "qs40283-cli --version on PATH: $answer"
grep -q "$version" <<<"$answer" || fail "qs40283-cli --version through PATH said: $answer"

echo "uninstalling silently"
timeout 300 "$WINE" "$installed/Uninstall.exe" /S || fail "the uninstaller ended with $?"
wine_wait 120 || fail "the uninstaller did not end"
[ ! -e "$installed/bin/qs40283.exe" ] || fail "the uninstaller left the program"
[ ! -e "$installed" ] || fail "the uninstaller left $(find "$installed" | head -5 | tr '\n' ' ')"
[ ! -e "$start_menu/QS40283 Configurator.lnk" ] || fail "the uninstaller left the start-menu entry"
! "$WINE" reg query "$environment" /v Path | tr -d '\r' | grep -qi 'QS40283\\bin' ||
    fail "the uninstaller left the PATH entry"
[ "$(cat "$data/PROJECTS/Kept/note.txt")" = "the user's own" ] ||
    fail "the uninstaller touched the user's data folder"
echo "PASS: installed, found on PATH, uninstalled; the data folder kept"
