# Sourced by the end-to-end scripts: their X session, failing with a
# message, polling, and the checks both make.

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

# Called with the script's own path and arguments: runs the script again in
# an X server of its own unless it already runs in one; there, starts the
# window manager and clears what the caller's environment would change in
# the programs under test.
enter_x_session() {
    if [ -z "${TEXTCIPHER_E2E_IN_X:-}" ]; then
        exec xvfb-run -a -s "-screen 0 1024x768x24" env TEXTCIPHER_E2E_IN_X=1 bash "$@"
    fi
    start_window_manager
    export LC_ALL=C.UTF-8
    unset TEXTCIPHER_KEY_TEXT TEXTCIPHER_ENCODING TEXTCIPHER_ASK_KEY QT_QPA_PLATFORM
}

# Starts openbox and waits until it manages the screen: a minute at most,
# since with every core compiling (CI's stages side by side) it has taken
# more than ten seconds. An openbox that ends before it manages the screen
# is started again, and what it said goes with the failure.
start_window_manager() {
    local wm_log
    wm_log=$(mktemp)
    wm_ready() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; }
    wm_up() {
        wm_ready && return 0
        kill -0 "$wm" 2>/dev/null || { openbox >>"$wm_log" 2>&1 & wm=$!; }
        return 1
    }
    openbox >"$wm_log" 2>&1 &
    wm=$!
    eventually_within 600 wm_up || fail "window manager did not start: $(tail -5 "$wm_log" | tr '\n' ' ')"
    rm -f "$wm_log"
}

# Waits for the process $1 and fails unless it ended with status $2; $3 says
# after what.
expect_status() {
    local status=0
    wait "$1" || status=$?
    [ "$status" -eq "$2" ] || fail "exit status $status $3"
}

# Starts the window program (the rest of the arguments) with the unknown
# character set $1 as TEXTCIPHER_ENCODING: a box titled "textcipher" must
# come within $2 seconds and no Form1; Return closes it; the program ends
# with status 2, having said why on standard error (kept in the file $3).
expect_unknown_charset() {
    local name=$1 seconds=$2 stderr=$3
    shift 3
    TEXTCIPHER_ENCODING=$name "$@" 2> "$stderr" &
    local app=$!
    local box
    box=$(timeout "$seconds" xdotool search --sync --onlyvisible --name '^textcipher$' | head -n 1) ||
        fail "no message box"
    xdotool search --onlyvisible --name '^Form1$' >/dev/null && fail "the window opened"
    xdotool windowactivate --sync "$box" key Return
    expect_status "$app" 2 "for an unknown character set"
    grep -q "textcipher: Unknown character set \"$name\"" "$stderr" || fail "nothing on standard error"
}
