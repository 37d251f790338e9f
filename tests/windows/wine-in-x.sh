#!/usr/bin/env bash
# Runs a Windows program under Wine in an X server of its own (Xvfb), in a
# fresh prefix, and ends the prefix's wineserver afterwards; the program's
# exit status is the script's. Usage: wine-in-x.sh WINE-RUN PREFIX PROGRAM.exe [ARGUMENT...]
set -euo pipefail
wine_run=$1
prefix=$2
shift 2
rm -rf "$prefix" "$prefix.lock"
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver)
status=0
WINEPREFIX=$prefix timeout 240 xvfb-run -a -s "-screen 0 1280x1024x24" "$wine_run" "$prefix" "$@" || status=$?
WINEPREFIX=$prefix "$wineserver" -k 2>/dev/null || true
exit "$status"
