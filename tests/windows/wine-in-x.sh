#!/usr/bin/env bash
# Runs a Windows program under Wine in an X server of its own (Xvfb), in a
# fresh prefix, and ends the prefix's wineserver afterwards; the program's
# exit status is the script's. With TEXTCIPHER_WINE_DPI set, the prefix's
# screen has that many pixels per inch.
# Usage: wine-in-x.sh WINE-RUN PREFIX PROGRAM.exe [ARGUMENT...]
set -euo pipefail
wine_run=$1
prefix=$2
shift 2
rm -rf "$prefix" "$prefix.lock"
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver)
if [ -n "${TEXTCIPHER_WINE_DPI:-}" ]; then
    "$wine_run" "$prefix" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD \
        /d "$TEXTCIPHER_WINE_DPI" /f >/dev/null
    WINEPREFIX=$prefix "$wineserver" -w
fi
status=0
WINEPREFIX=$prefix timeout 240 xvfb-run -a -s "-screen 0 1280x1024x24" "$wine_run" "$prefix" "$@" || status=$?
WINEPREFIX=$prefix "$wineserver" -k 2>/dev/null || true
exit "$status"
