#!/usr/bin/env bash
# The Windows installer under Wine, as a user's machine would see it: installs silently (/S)
# with every default section, checks the installed program files, the start-menu entry and
# what it starts, the file association of configuration archives (.qs40283) in the registry,
# the command-line tool on PATH (it answers --version there), the GUI's --version in a
# command prompt, the installed GUI started under Xvfb until its main window is painted, and
# that the uninstaller removes the program, the entry, the association and the PATH entry but
# keeps the user's data folder (%LOCALAPPDATA%\qs40283). Exit 77 (a skip) with the reason when
# Wine is missing.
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
# The entry starts the installed program.
grep -aqi 'QS40283.bin.qs40283\.exe' "$start_menu/QS40283 Configurator.lnk" ||
    grep -aqi 'q.s.4.0.2.8.3...e.x.e' "$start_menu/QS40283 Configurator.lnk" ||
    fail "the start-menu entry does not start bin\\qs40283.exe"
# Configuration archives open in the configurator (Windows goes by the last extension).
# The default value of a registry key; nothing when the key is missing.
reg_default() {
    "$WINE" reg query "$1" /ve 2>/dev/null | tr -d '\r' | sed -n 's/^.*REG_[A-Z_]*[[:space:]]*//p'
}
archive_type=$(reg_default 'HKCR\.qs40283')
[ -n "$archive_type" ] || fail "no file association for .qs40283"
open_command=$(reg_default "HKCR\\$archive_type\\shell\\open\\command")
echo "open command of .qs40283 ($archive_type): $open_command"
grep -qi 'QS40283\\bin\\qs40283.exe" "%1"' <<<"$open_command" ||
    fail "a .qs40283 file does not open in the configurator: $open_command"
environment='HKLM\SYSTEM\CurrentControlSet\Control\Session Manager\Environment'
"$WINE" reg query "$environment" /v Path | tr -d '\r' | grep -qi 'QS40283\\bin' ||
    fail "the command-line tool's folder is not on PATH"
"$WINE" reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\QS40283' /v DisplayVersion |
    tr -d '\r' | grep -q "$version" || fail "the uninstall entry does not name version $version"
# A new command prompt finds the tool through PATH.
answer=$(timeout 120 "$WINE" cmd /c qs40283-cli --version 2>&1 | tr -d '\r')
echo "qs40283-cli --version on PATH: $answer"
grep -q "$version" <<<"$answer" || fail "qs40283-cli --version through PATH said: $answer"

# The GUI answers --version in the command prompt it was started from.
answer=$(timeout 120 "$WINE" cmd /c "$(printf '%s' 'C:\Program Files\QS40283\bin\qs40283.exe')" --version 2>&1 | tr -d '\r')
echo "qs40283 --version in a command prompt: $answer"
grep -q "$version" <<<"$answer" || fail "qs40283 --version said: $answer"
# The installed GUI on an X display: it ends once its main window has been painted.
if command -v xvfb-run >/dev/null; then
    QS_QUIT_AFTER_FIRST_PAINT=1 timeout 180 xvfb-run -a -s "-screen 0 1280x1024x24" \
        "$WINE" "$installed/bin/qs40283.exe" >"$work/gui.log" 2>&1 ||
        fail "the installed GUI did not paint its main window under Xvfb: $(tail -5 "$work/gui.log")"
    echo "the installed GUI painted its main window under Xvfb"
else
    echo "(xvfb-run is missing: the GUI's start under Xvfb left out; make windows installs xvfb)"
fi

echo "uninstalling silently"
timeout 300 "$WINE" "$installed/Uninstall.exe" /S || fail "the uninstaller ended with $?"
wine_wait 120 || fail "the uninstaller did not end"
[ ! -e "$installed/bin/qs40283.exe" ] || fail "the uninstaller left the program"
[ ! -e "$installed" ] || fail "the uninstaller left $(find "$installed" | head -5 | tr '\n' ' ')"
[ ! -e "$start_menu/QS40283 Configurator.lnk" ] || fail "the uninstaller left the start-menu entry"
! "$WINE" reg query "$environment" /v Path | tr -d '\r' | grep -qi 'QS40283\\bin' ||
    fail "the uninstaller left the PATH entry"
[ -z "$(reg_default 'HKCR\.qs40283')" ] || fail "the uninstaller left the file association"
[ -z "$(reg_default "HKCR\\$archive_type")" ] || fail "the uninstaller left the file type $archive_type"
[ "$(cat "$data/PROJECTS/Kept/note.txt")" = "the user's own" ] ||
    fail "the uninstaller touched the user's data folder"
echo "PASS: installed, associated, found on PATH, started under Xvfb, uninstalled; the data folder kept"
