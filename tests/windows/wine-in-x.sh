#!/usr/bin/env bash
# Runs a command in an X server of its own (Xvfb) with WINEPREFIX naming a
# fresh prefix, and ends the prefix's wineserver afterwards; the command's
# exit status is the script's. With TEXTCIPHER_WINE_DPI set, the prefix's
# screen has that many pixels per inch.
# Usage: wine-in-x.sh WINE-RUN PREFIX COMMAND [ARGUMENT...]
# (a Windows program as the command: WINE-RUN PREFIX PROGRAM.exe)
set -euo pipefail
wine_run=$1
prefix=$2
shift 2
rm -rf "$prefix" "$prefix.lock"
if [ -n "${TEXTCIPHER_WINE_DPI:-}" ]; then
    "$wine_run" "$prefix" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD \
        /d "$TEXTCIPHER_WINE_DPI" /f >/dev/null
    "$wine_run" --end "$prefix"
fi
status=0
WINEPREFIX=$prefix timeout 240 xvfb-run -a -s "-screen 0 1280x1024x24" "$@" || status=$?
"$wine_run" --end "$prefix"
exit "$status"
