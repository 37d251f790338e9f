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

# The program's own failure, in the build's prefix, is its own.
run "$prefix" "$exe" decrypt zz
[ "$status" = 1 ] || fail "the program's failure: status $status, not 1; stderr: $err"
[ "$err" = "textcipher-cli: 1: '0xzz' is not a valid integer value." ] ||
    fail "the program's failure: stderr '$err'"

echo "PASS: a broken registry and an ended server reported as failed starts (125, with Wine's words);" \
    "the program's own status 1 kept"
