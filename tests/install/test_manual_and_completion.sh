#!/usr/bin/env bash
# The manual pages and the bash completion against what the programs say in --help: every
# command and option of qs40283-cli --help is in its manual page, the completion offers exactly
# its commands and each command's options, and the GUI answers --version and --help without a
# display, with every option in its own manual page.
# usage: test_manual_and_completion.sh CLI CLI_MANUAL COMPLETION GUI GUI_MANUAL VERSION
set -euo pipefail
cli=$1 cli_manual=$2 completion=$3 gui=$4 gui_manual=$5 version=$6
fail() { echo "FAIL: $*" >&2; exit 1; }
command -v groff >/dev/null || { echo "groff is missing: the manual pages cannot be read"; exit 77; }

# A manual page as a person reads it, on one line with single blanks (no hyphenation), so
# that a usage line broken anywhere is still found.
rendered() {
    groff -man -rHY=0 -rLL=300n -Tascii -P-cbou "$1" 2>/dev/null | tr -s ' \n' '  '
}
one_line() { tr -s ' \n' '  ' <<<"$1"; }

# The commands and options qs40283-cli --help lists: its usage lines.
help=$("$cli" --help)
usages=$(sed -n 's/^  qs40283-cli //p' <<<"$help")
[ -n "$usages" ] || fail "qs40283-cli --help lists no commands"
commands=$(cut -d' ' -f1 <<<"$usages" | tr '\n' ' ')

manual=$(rendered "$cli_manual")
while IFS= read -r usage; do
    [[ $manual == *"$(one_line "$usage")"* ]] || fail "the manual page lacks \"$usage\""
done <<<"$usages"
for option in --data-dir --language --version --help; do
    [[ $help == *"$option"* ]] || fail "--help lacks $option"
    [[ $manual == *"$option"* ]] || fail "the manual page lacks $option"
done

# The completion, with bash-completion's two helpers stood in: _filedir records what it
# would offer.
complete_line() { # the words typed, the last one being completed
    bash -c '
        _init_completion() {
            words=("${COMP_WORDS[@]}") cword=$COMP_CWORD
            cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD - 1]}
        }
        _filedir() { COMPREPLY=("<files${1:+ $1}${2:+ $2}>"); }
        complete() { :; }
        source "$1"; shift
        COMP_WORDS=("$@") COMP_CWORD=$(($# - 1))
        _qs40283_cli
        ((${#COMPREPLY[@]})) && printf "%s\n" "${COMPREPLY[@]}" | sort | tr "\n" " "
        true
    ' completion "$completion" qs40283-cli "$@"
}
sorted() { tr ' ' '\n' <<<"$1" | grep -v '^$' | sort | tr '\n' ' '; }

[ "$(complete_line '')" = "$(sorted "$commands")" ] ||
    fail "the completion offers \"$(complete_line '')\", --help lists \"$commands\""
[ "$(complete_line --data-dir /tmp '')" = "$(sorted "$commands")" ] ||
    fail "the completion does not skip --data-dir"
[ "$(complete_line --language Deutsch.lng --data-dir=/tmp '')" = "$(sorted "$commands")" ] ||
    fail "the completion does not skip --language"
while IFS= read -r usage; do
    command=${usage%% *}
    # Its usage line's options, and --help, which every command takes and answers with that
    # line.
    options=$({ grep -o -- '--[a-z-]*' <<<"$usage" || true; echo --help; } | sort -u | tr '\n' ' ')
    [ "$("$cli" "$command" --help | head -1)" = "usage: qs40283-cli $usage" ] ||
        fail "$command --help does not print its usage line"
    [ "$(complete_line "$command" DIR -)" = "$options" ] ||
        fail "$command: the completion offers \"$(complete_line "$command" DIR -)\", --help \"$options\""
done <<<"$usages"

# What the arguments and the values of options complete to.
expect() { # expected, then the words typed
    local expected=$1
    shift
    [ "$(complete_line "$@")" = "$expected " ] ||
        fail "completing \"$*\": \"$(complete_line "$@")\" instead of \"$expected\""
}
expect "<files -d>" export ''
expect "<files zip>" export Plant ''
expect "<files zip>" import ''
expect "export import" rules ''
expect "publish subscribe" rules export Plant ''
expect "0 1 2" update Plant --ip 10.0.0.1 --option ''
expect "<files -d>" update --ip 10.0.0.1 ''
expect "<files pdf>" report Plant --language de.lng ''
expect "<files>" report Plant out.pdf --language ''

# The GUI: --version and --help without a display, and its options in its manual page.
gui_version=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$gui" --version) ||
    fail "qs40283 --version failed without a display"
[ "$gui_version" = "qs40283 $version" ] || fail "qs40283 --version: $gui_version"
gui_help=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$gui" --help) ||
    fail "qs40283 --help failed without a display"
gui_page=$(rendered "$gui_manual")
for word in $(grep -o -- '--[a-z-]*\|ARCHIVE\|DIR' <<<"$gui_help" | sort -u); do
    [[ $gui_page == *"$word"* ]] || fail "the manual page of qs40283 lacks $word"
done
[[ $gui_help == *"--data-dir"* && $gui_help == *ARCHIVE* ]] || fail "qs40283 --help: $gui_help"
status=0
env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen "$gui" --no-such-option 2>/dev/null ||
    status=$?
[ $status = 2 ] || fail "qs40283 --no-such-option: exit $status"
echo "manual pages and completion OK"
