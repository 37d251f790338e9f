#!/usr/bin/env bash
# The MSI's dialogs as a person meets them, in the X server and the fresh
# prefix that wine-in-x.sh gives (msi-check.sh runs it so): opened at full
# interface, the first dialog stands until Install is clicked, and nothing
# is installed before; the finish dialog then stands, the files installed,
# until Finish is clicked, and msiexec ends with 0; msiexec /x removes it
# and shows the finish dialog alone. Cancel installs nothing
# and ends with 1602 (cancelled by the user). A quiet install (/qn) shows
# no window at all.
# Usage: wine-in-x.sh tools/wine-run PREFIX bash msi-dialog-check.sh PACKAGE.msi
set -euo pipefail
cd "$(dirname "$0")/../.."
msi=$(realpath "$1")
prefix=$WINEPREFIX
title='textcipher Setup'

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

installed=$prefix/drive_c/users/$(id -un)/AppData/Local/Programs/textcipher/textcipher-cli.exe
msiexec() {
    tools/wine-run "$prefix" msiexec "$@"
}
# The dialog's window, once it is there (a window other than the one given).
dialog() {
    local window
    for _ in $(seq 600); do
        window=$(xdotool search --onlyvisible --name "^$title\$" 2>/dev/null | grep -vx "${1:-none}" | head -1 || true)
        [ -z "$window" ] || { echo "$window"; return 0; }
        kill -0 "$running" 2>/dev/null || return 1
        sleep 0.1
    done
    return 1
}
# Clicks the push button (56 by 17) at X, Y in the dialog's units (the
# window is 320 by 150 of them, packaging/msi-ui.py), in its middle.
click() {
    local geometry width height
    geometry=$(xdotool getwindowgeometry --shell "$1")
    width=$(sed -n 's/^WIDTH=//p' <<<"$geometry")
    height=$(sed -n 's/^HEIGHT=//p' <<<"$geometry")
    xdotool mousemove --window "$1" $(((($2 + 28) * width) / 320)) $(((($3 + 8) * height) / 150)) click 1
}
ended() {
    local status=0
    wait "$running" || status=$?
    [ "$status" = "$1" ] || fail "$2: msiexec ended with $status, not $1"
}
path=Z:${msi//\//\\}

# Install, then Finish.
msiexec /i "$path" &
running=$!
first=$(dialog) || fail "msiexec /i at full interface showed no window '$title'"
sleep 1
[ ! -e "$installed" ] || fail "the files were installed before Install was clicked"
click "$first" 187 123
finish=$(dialog "$first") || fail "no finish dialog after Install"
[ -e "$installed" ] || fail "the finish dialog stands, but $installed is not installed"
kill -0 "$running" || fail "msiexec ended before Finish was clicked"
click "$finish" 249 123
ended 0 "Install, Finish"

# Removing asks nothing (the entry's Uninstall has asked), and ends with
# the finish dialog.
msiexec /x "$path" &
running=$!
finish=$(dialog) || fail "msiexec /x at full interface showed no finish dialog"
[ ! -e "$installed" ] || fail "the finish dialog of msiexec /x stands, but $installed is left"
click "$finish" 249 123
ended 0 "msiexec /x, Finish"

# Cancel, then Finish on the dialog saying nothing was changed.
msiexec /i "$path" &
running=$!
first=$(dialog) || fail "msiexec /i at full interface showed no window '$title' the second time"
click "$first" 249 123
cancelled=$(dialog "$first") || fail "no dialog after Cancel"
click "$cancelled" 249 123
# 1602, cancelled by the user, in the 8 bits a Unix status holds.
ended $((1602 % 256)) "Cancel, Finish"
[ ! -e "$installed" ] || fail "Cancel installed $installed"

# Quiet: installed, and no window meanwhile.
msiexec /i "$path" /qn &
running=$!
while kill -0 "$running" 2>/dev/null; do
    [ -z "$(xdotool search --onlyvisible --name "^$title\$" 2>/dev/null || true)" ] ||
        fail "msiexec /i /qn showed the window '$title'"
    sleep 0.1
done
ended 0 "msiexec /i /qn"
[ -e "$installed" ] || fail "msiexec /i /qn did not install $installed"
msiexec /x "$path" /qn || fail "msiexec /x /qn"
echo "PASS: $(basename "$msi") under Wine: Install and Finish installed it, msiexec /x removed it to a finish, Cancel installed nothing, /qn showed no window"
