#!/usr/bin/env bash
# The licence texts name every library the programs use, as they are built:
# - Linux: each library the programs and the module of on-demand features link (their NEEDED
#   entries) is named, by its file name, in packaging/debian/copyright (the .deb's Depends come
#   from the same entries, through dpkg-shlibdeps), and so is each font beside the programs;
# - Windows: each DLL, plugin and font of the installer's file list
#   (packaging/windows/installer-files.txt; a pattern there matches a name) is named in the
#   installer's licence page, packaging/windows/LICENSE.txt; and, where a Windows build has
#   been staged (WINDOWS_STAGE, its installed tree), each DLL it really ships.
# Then once more with a library's line taken out of each file: the check must fail.
# Usage: test_licences.sh SOURCE_DIR FONT_DIR PROGRAM... [-- WINDOWS_STAGE]
# Exit 77 (a skip) when readelf is missing.
set -euo pipefail
source_dir=$1
font_dir=$2
shift 2
programs=()
stage=
while [ $# -gt 0 ]; do
    if [ "$1" = -- ]; then
        stage=${2:-}
        break
    fi
    programs+=("$1")
    shift
done
command -v readelf >/dev/null || { echo "SKIP: readelf is missing (binutils)"; exit 77; }
fail() { echo "FAIL: $*"; exit 1; }

# The libraries the programs link, by file name (libQt6Core.so.6). The test build's
# sanitizer runtimes are left out: a build that is shipped has none.
needed=$(for program in "${programs[@]}"; do
    [ -f "$program" ] || fail "not built: $program"
    readelf -d "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'
done | grep -v -E '^lib(asan|ubsan|lsan|tsan)\.so' | sort -u)
[ -n "$needed" ] || fail "no library found in the programs' NEEDED entries"
fonts=$(cd "$font_dir" && ls -- *.ttf)
[ -n "$fonts" ] || fail "no font in $font_dir"

# The DLLs, plugins and fonts of the installer's list, as names or patterns.
shipped=$(sed -e 's/#.*//' -e 's/^[a-z]*: //' -e 's/[[:space:]]*$//' \
    "$source_dir/packaging/windows/installer-files.txt" | grep -E '\.(dll|ttf)$' | sed 's|.*/||' |
    grep -v '^qs40283' | sort -u) # (but the program's own module)
[ -n "$shipped" ] || fail "no DLL in packaging/windows/installer-files.txt"
staged=
if [ -n "$stage" ] && [ -d "$stage" ]; then
    staged=$(find "$stage" -iname '*.dll' ! -iname 'qs40283*' -printf '%f\n' | sort -u)
fi

# unnamed COPYRIGHT LICENSE: the names neither file gives, one a line.
unnamed() {
    local -
    set -f # the list's patterns are matched below, not against files here
    local copyright=$1 licence=$2 name pattern token found
    for name in $needed $fonts; do
        grep -qF -- "$name" "$copyright" || echo "packaging/debian/copyright: $name"
    done
    # Every file name the licence page gives, to match the list's patterns against.
    local given
    given=$(grep -oE '[A-Za-z0-9_.+-]+\.(dll|ttf)' "$licence" | sort -u)
    for pattern in $shipped $staged; do
        found=0
        for token in $given; do
            # shellcheck disable=SC2053 # the list's wildcards match
            [[ ${token,,} == ${pattern,,} ]] && found=1 && break
        done
        [ $found = 1 ] || echo "packaging/windows/LICENSE.txt: $pattern"
    done
}

missing=$(unnamed "$source_dir/packaging/debian/copyright" "$source_dir/packaging/windows/LICENSE.txt")
[ -z "$missing" ] || fail "libraries the builds use that the licence texts do not name:
$missing"
echo "named: $(echo "$needed" | wc -l) linked libraries and $(echo "$fonts" | wc -l) fonts" \
    "(Linux), $(echo "$shipped" | wc -l) DLLs, plugins and fonts (Windows)" \
    "${staged:+and $(echo "$staged" | wc -l) DLLs of the staged Windows build}"

# The check fails when a library is not named: one of each is taken out.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
first=$(echo "$needed" | head -1)
grep -vF -- "$first" "$source_dir/packaging/debian/copyright" >"$work/copyright"
grep -v 'zlib1\.dll' "$source_dir/packaging/windows/LICENSE.txt" >"$work/LICENSE.txt"
missing=$(unnamed "$work/copyright" "$work/LICENSE.txt")
grep -qF "copyright: $first" <<<"$missing" || fail "a copyright without $first passed"
grep -qF "LICENSE.txt: zlib*.dll" <<<"$missing" || fail "a licence page without zlib1.dll passed"
echo "PASS: every library the builds link or ship is named in the licence texts"
