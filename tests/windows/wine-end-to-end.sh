#!/usr/bin/env bash
# The real textcipher.exe under Wine in a real X server with a window
# manager, in a fresh prefix: find the window titled exactly "Form1", owned by
# the window carrying the application title; type into Edit1 with real key
# events, Tab to encrypt and press Space, Tab to decrypt and press Space, read
# Edit3 back, Shift+Tab back to it; take a screenshot; close through the
# window manager; status 0.
# Started with the show commands 3, 7 and 2, Form1 is maximised, minimised
# and normal. With TEXTCIPHER_ASK_KEY=1 the key-text dialog comes first and
# Escape gives status 2; textcipher-ask-key.cmd starts the window asking.
# Then an unknown code page: the box, standard error and status 2.
# Usage: wine-end-to-end.sh WINE-RUN PREFIX textcipher.exe win32_probe.exe OUTPUT-FOLDER
set -euo pipefail

wine_run=$1
prefix=$2
exe=$3
probe=$4
out=$5

if [ -z "${TEXTCIPHER_E2E_IN_X:-}" ]; then
    exec bash "$(dirname "$0")/wine-in-x.sh" "$wine_run" "$prefix" env TEXTCIPHER_E2E_IN_X=1 bash "$0" "$@"
fi

# shellcheck source=../support/x-session.sh
source "$(dirname "$0")/../support/x-session.sh"
eventually() { eventually_within 200 "$@"; }
start_window_manager
probe() { "$wine_run" "$prefix" "$probe" "$@" | tr -d '\r'; }

export LC_ALL=C.UTF-8
unset TEXTCIPHER_KEY_TEXT TEXTCIPHER_ENCODING

# The prefix is made before the clock of the waits starts.
"$wine_run" "$prefix" cmd /c exit 0 >/dev/null 2>&1 || true

"$wine_run" "$prefix" "$exe" &
app=$!
window=$(timeout 60 xdotool search --sync --onlyvisible --name '^Form1$' | head -n 1) || fail "no window titled Form1"
[ "$(xdotool getwindowname "$window")" = "Form1" ] || fail "title is not exactly Form1"
[ "$(probe class Form1)" = "TForm1" ] || fail "the window's class is $(probe class Form1)"
owner=$(probe owner Form1) || fail "Form1 has no owner"
[ "$owner" = "textcipher" ] || fail "Form1 is owned by a window titled '$owner', not 'textcipher'"
xdotool windowactivate --sync "$window"

# At start Edit1 has the focus with its text selected: typing replaces it.
text="Hello Wine, 123"
xdotool type --delay 30 "$text"
edit1_typed() { [ "$(probe text Form1 1)" = "$text" ]; }
eventually edit1_typed || fail "Edit1 reads '$(probe text Form1 1)'"
xdotool key --delay 100 Tab Tab Tab space
encrypted() { probe text Form1 2 | grep -q '^0F000000[0-9A-F]\{32\}$'; }
eventually encrypted || fail "Edit2 reads '$(probe text Form1 2)' after encrypt"
xdotool key --delay 100 Tab space
decrypted() { [ "$(probe text Form1 3)" = "$text" ]; }
eventually decrypted || fail "Edit3 reads '$(probe text Form1 3)', not '$text'"
# Shift+Tab goes back through the tab order.
xdotool key --delay 100 shift+Tab shift+Tab
on_edit3() { [ "$(probe focus Form1)" = "$text" ]; }
eventually on_edit3 || fail "after Shift+Tab twice from decrypt the focus is on '$(probe focus Form1)'"

mkdir -p "$out"
xwd -root -silent | xwdtopnm 2>/dev/null | pnmtopng > "$out/textcipher-wine.png"

xdotool windowactivate --sync "$window" key alt+F4
expect_status "$app" 0 "after closing the window"

# Started with the show command 3, Form1 is maximised; with 7, minimised
# (without activation); with any other, such as 2, normal. Closed, the
# program ends with status 0.
windows_exe="Z:${exe//\//\\}"
for way in 3:maximised 7:minimised 2:normal; do
    "$wine_run" "$prefix" "$probe" start "${way%%:*}" "$windows_exe" &
    app=$!
    shown_so() { [ "$(probe state Form1 2>/dev/null)" = "${way#*:}" ]; }
    eventually shown_so || fail "started with ${way%%:*}, Form1 is $(probe state Form1 2>/dev/null)"
    probe close Form1 || fail "cannot close Form1"
    expect_status "$app" 0 "after closing the window started with ${way%%:*}"
done

# Asked for its key text (TEXTCIPHER_ASK_KEY=1): the dialog "Key text",
# owned by the application window, comes before any form; Escape ends the
# program with status 2 and no form.
TEXTCIPHER_ASK_KEY=1 "$wine_run" "$prefix" "$exe" &
app=$!
dialog=$(timeout 60 xdotool search --sync --onlyvisible --name '^Key text$' | head -n 1) || fail "no key-text dialog"
[ "$(probe class 'Key text')" = "TKeyTextDialog" ] || fail "the dialog's class is $(probe class 'Key text')"
[ "$(probe owner 'Key text')" = "textcipher" ] || fail "the dialog is owned by '$(probe owner 'Key text')'"
! xdotool search --onlyvisible --name '^Form1$' >/dev/null || fail "Form1 is up beside the key-text dialog"
xdotool windowactivate --sync "$dialog" key Escape
expect_status "$app" 2 "after Escape in the key-text dialog"

# The zip's and the Start-menu shortcut's way to it, textcipher-ask-key.cmd
# beside textcipher.exe: it returns at once, and the window it started asks;
# the key text typed twice gives the form.
cmd=$(dirname "$exe")/textcipher-ask-key.cmd
[ -f "$cmd" ] || fail "no $cmd"
timeout 60 "$wine_run" "$prefix" cmd /c "Z:${cmd//\//\\}" || fail "textcipher-ask-key.cmd did not return"
dialog=$(timeout 60 xdotool search --sync --onlyvisible --name '^Key text$' | head -n 1) ||
    fail "no key-text dialog from textcipher-ask-key.cmd"
xdotool windowactivate --sync "$dialog"
xdotool type --delay 30 "cmd key"
xdotool key --delay 100 Tab
xdotool type --delay 30 "cmd key"
xdotool key --delay 100 Return
window=$(timeout 60 xdotool search --sync --onlyvisible --name '^Form1$' | head -n 1) ||
    fail "no Form1 after the key text was typed twice"
probe close Form1 || fail "cannot close Form1"
gone() { ! xdotool search --onlyvisible --name '^Form1$' >/dev/null; }
eventually gone || fail "Form1 is still there"

# An unknown code page: a box under the application title, a line on
# standard error, status 2, and no window.
expect_unknown_charset no-such-page 60 "$out/stderr.txt" "$wine_run" "$prefix" "$exe"

echo "PASS: Form1 owned by 'textcipher'; typed, encrypted, decrypted and read back '$text';" \
    "closed with status 0; show commands 3, 7 and 2 gave maximised, minimised and normal;" \
    "asked for the key text, Escape gave 2 and no form; textcipher-ask-key.cmd started the window asking;" \
    "an unknown code page gave the box and 2"
