#!/usr/bin/env bash
# Without a display, or with one that does not answer, the window program
# says so in one line on standard error and ends with status 1.
# Usage: no-display.sh <textcipher executable>
set -uo pipefail
exe=$1
expected="textcipher: cannot open a window: no display found; run it on a desktop, or without one under xvfb-run"
failed=0
check() {
    local name=$1
    shift
    local err status
    err=$(env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u XDG_SESSION_TYPE "$@" timeout 20 "$exe" 2>&1 >/dev/null)
    status=$?
    if [ "$status" -ne 1 ] || [ "$err" != "$expected" ]; then
        echo "FAIL: $name: status $status, standard error:" >&2
        printf '%s\n' "$err" >&2
        failed=1
    fi
}
check "no DISPLAY" -u DISPLAY
check "a display nobody serves" DISPLAY=:7777
[ "$failed" -eq 0 ] && echo "PASS: one line and status 1 without a display"
exit "$failed"
