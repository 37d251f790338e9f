#!/usr/bin/env bash
# Runs a command in an X server of its own (Xvfb) with WINEPREFIX naming a
# fresh prefix, whose wineserver runs from before the command until after it
# (tools/wine-run --start and --end); the command's exit status is the
# script's. With TEXTCIPHER_WINE_DPI set, the prefix's screen has that many
# pixels per inch.
# Usage: wine-in-x.sh WINE-RUN PREFIX COMMAND [ARGUMENT...]
# (a Windows program as the command: WINE-RUN PREFIX PROGRAM.exe)
set -euo pipefail
wine_run=$1
prefix=$2
shift 2
# A server that an interrupted run left would outlive its prefix.
"$wine_run" --end "$prefix"
rm -rf "$prefix"
if [ -n "${TEXTCIPHER_WINE_DPI:-}" ]; then
    "$wine_run" "$prefix" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD \
        /d "$TEXTCIPHER_WINE_DPI" /f >/dev/null
fi
# Started inside the X server: the desktop that the prefix starts with its
# services must show there, or no window could be made.
status=0
# shellcheck disable=SC2016 # expanded by the shell inside
WINEPREFIX=$prefix timeout 540 xvfb-run -a -s "-screen 0 1280x1024x24" \
    bash -c '"$1" --start "$2" && shift 2 && exec "$@"' wine-in-x "$wine_run" "$prefix" "$@" || status=$?
"$wine_run" --end "$prefix"
exit "$status"
