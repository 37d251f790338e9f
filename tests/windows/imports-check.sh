#!/usr/bin/env bash
# Each program is one .exe for a clean Windows: it imports from the system's
# own DLLs and nothing else (no C++ runtime, libgcc or winpthreads beside it).
# Usage: imports-check.sh OBJDUMP PROGRAM.exe...
set -euo pipefail
objdump=$1
shift
system='^(KERNEL32|USER32|GDI32|ADVAPI32|SHELL32|COMCTL32|IMM32|ole32|msvcrt|ntdll)\.dll$'
for exe in "$@"; do
    mapfile -t dlls < <("$objdump" -p "$exe" | sed -n 's/^\s*DLL Name: //p')
    [ ${#dlls[@]} -gt 0 ] || { echo "FAIL: $exe imports nothing?"; exit 1; }
    for dll in "${dlls[@]}"; do
        [[ $dll =~ $system ]] || { echo "FAIL: $(basename "$exe") needs $dll"; exit 1; }
    done
    echo "$(basename "$exe"): ${dlls[*]}"
done
