#!/usr/bin/env bash
# Runs a Windows program in a prefix whose windows no window manager
# manages: in an X server without one, Wine waits two seconds for it to
# answer each time a managed window closes.
# Usage: unmanaged.sh WINE-RUN PREFIX PROGRAM.exe [ARGUMENT...]
set -euo pipefail
wine_run=$1
prefix=$2
shift 2
"$wine_run" "$prefix" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null
exec "$wine_run" "$prefix" "$@"
