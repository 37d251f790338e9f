# Sourced by the end-to-end scripts: failing with a message, polling, and a
# window manager on the X server of DISPLAY.

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# Polls a command until it succeeds, trying for at most $1 tenths of a second.
eventually_within() {
    local tenths=$1
    shift
    for _ in $(seq "$tenths"); do
        if "$@"; then return 0; fi
        sleep 0.1
    done
    return 1
}

# Starts openbox and waits until it manages the screen.
start_window_manager() {
    openbox >/dev/null 2>&1 &
    wm_ready() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; }
    eventually_within 100 wm_ready || fail "window manager did not start"
}
