#!/usr/bin/env bash
# The icon resource is the program's picture: read by netpbm, every pixel of
# the .ico (colour, and whether it shows) is the PNG's, and it is one 32 x 32
# image of 16 colours. Usage: icon-check.sh MAINICON.png MAINICON.ico
set -euo pipefail
png=$1
ico=$2
file "$ico" | grep -q "1 icon, 32x32, 16 colors, 4 bits/pixel" || { file "$ico"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
winicontopam "$ico" 2>/dev/null > "$work/ico.pam"
pngtopam -alphapam "$png" > "$work/png.pam"
python3 - "$work/ico.pam" "$work/png.pam" <<'PYTHON'
import sys
def pixels(path):
    header, _, data = open(path, "rb").read().partition(b"ENDHDR\n")
    assert b"WIDTH 32" in header and b"HEIGHT 32" in header and b"DEPTH 4" in header, header
    return [data[i:i + 4] for i in range(0, len(data), 4)]
ico, png = (pixels(p) for p in sys.argv[1:])
# A transparent pixel shows nothing, whatever its colour.
differ = [i for i, (a, b) in enumerate(zip(ico, png)) if a[3] != b[3] or (a[3] == 255 and a[:3] != b[:3])]
if len(ico) != 1024 or differ:
    sys.exit(f"{len(differ)} pixels differ, the first at {differ[:1]}")
print("MAINICON.ico: the 1024 pixels of MAINICON.png")
PYTHON
