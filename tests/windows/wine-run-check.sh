#!/usr/bin/env bash
# tools/wine-run tells a run that Wine could not start from the program's own
# status: in a prefix whose registry is not one, and in a prefix whose server
# of --start has ended, it ends with 125 and says so with what Wine said,
# where the program would have ended with 1; the program's own failure in
# the build's prefix keeps its status and message.
# Usage: wine-run-check.sh WINE-RUN PREFIX textcipher-cli.exe WORK-FOLDER
set -euo pipefail
wine_run=$1
prefix=$2
exe=$3
work=$4

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# Runs wine-run with the arguments given; sets status, out and err.
run() {
    status=0
    "$wine_run" "$@" >"$work/out" 2>"$work/err" </dev/null || status=$?
    out=$(cat "$work/out")
    err=$(cat "$work/err")
}

expect_failed_start() {
    local what=$1 said=$2
    [ "$status" = 125 ] || fail "$what: status $status, not 125; stderr: $err"
    [ -z "$out" ] || fail "$what: the program wrote '$out'"
    grep -q "^wine-run: Wine could not start textcipher-cli.exe: " <<<"$err" ||
        fail "$what: no 'Wine could not start' in: $err"
    grep -q -- "$said" <<<"$err" || fail "$what: Wine's own '$said' not shown in: $err"
}

rm -rf "$work"
mkdir -p "$work"
broken=$work/broken
trap '"$wine_run" --end "$broken"' EXIT

# A registry that is not one: Wine's loader gives up with status 1.
mkdir "$broken"
echo "not a registry" >"$broken/system.reg"
run "$broken" "$exe" encrypt Edit1
expect_failed_start "a broken registry" "^  wine: .*installation"

# The server of --start has ended: a program would find no server, start
# one of its own and, where that fails, end with its status and no word.
sleep 0 &
wait $!
echo $! >"$broken.server"
run "$broken" "$exe" encrypt Edit1
expect_failed_start "the server of --start gone" "process $(cat "$broken.server")) has ended"
rm -f "$broken.server"

# While a server saves the registry it works in the prefix, and still runs:
# the run goes on (and here fails as Wine fails on this prefix). A stand-in
# for it: a process in the prefix, and a socket where the server listens.
mkdir "$work/server"
python3 -c 'import socket, sys; socket.socket(socket.AF_UNIX).bind(sys.argv[1])' "$work/server/socket"
(cd "$broken" && exec sleep 300) &
saving=$!
echo "$saving $work/server" >"$broken.server"
run "$broken" "$exe" encrypt Edit1
kill "$saving"
rm -f "$broken.server"
expect_failed_start "a server saving the registry" "^  wine: .*installation"

# Wine's loader runs without address-space randomization: its heap starts
# right after it, far below the shared user data that Wine maps at
# 0x7ffe0000. Randomized, the heap lay anywhere in the gigabyte above the
# loader and now and then over that page, and Wine ended with status 1
# before the program ran. Looked at in a program that waits for input.
mkfifo "$work/input"
TEXTCIPHER_HEAP_CHECK=$$ "$wine_run" "$prefix" "$exe" encrypt <"$work/input" >/dev/null 2>&1 &
waiting=$!
exec 7>"$work/input"
heap=
for ((i = 0; i < 600; i++)); do
    for process in $(pgrep -f 'textcipher-cli\.exe encrypt'); do
        process=/proc/$process
        case $(readlink "$process/exe" 2>/dev/null) in */wine64) ;; *) continue ;; esac
        grep -qz "^TEXTCIPHER_HEAP_CHECK=$$\$" "$process/environ" 2>/dev/null || continue
        grep -q 'textcipher-cli\.exe' "$process/maps" 2>/dev/null || continue
        # The end of the loader's last segment, and where the heap starts.
        loader_end=$(grep -E ' /[^ ]*/wine64$' "$process/maps" | tail -n 1 | sed -E 's/^[0-9a-f]+-([0-9a-f]+) .*/\1/')
        heap=$(grep -E ' \[heap\]$' "$process/maps" | sed -E 's/^([0-9a-f]+)-.*/\1/')
    done
    [ -z "$heap" ] || break
    sleep 0.1
done
exec 7>&-
wait "$waiting" || true
[ -n "$heap" ] || fail "no Wine process of textcipher-cli.exe with a heap found"
[ "$heap" = "$loader_end" ] || fail "the loader's heap starts at 0x$heap, not right after the loader (0x$loader_end)"

# The program's own failure, in the build's prefix, is its own.
run "$prefix" "$exe" decrypt zz
[ "$status" = 1 ] || fail "the program's failure: status $status, not 1; stderr: $err"
[ "$err" = "textcipher-cli: 1: '0xzz' is not a valid integer value." ] ||
    fail "the program's failure: stderr '$err'"

echo "PASS: a broken registry and an ended server reported as failed starts (125, with Wine's words)," \
    "a server saving the registry still running;" \
    "the loader's heap right after it (0x$heap); the program's own status 1 kept"
