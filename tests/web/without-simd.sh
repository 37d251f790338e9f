# The scalar module validates with every WebAssembly feature but SIMD, so an
# engine without SIMD compiles it; the SIMD module, which the same check
# refuses, shows that the check sees SIMD instructions.
# Usage: sh without-simd.sh WASM_OPT SCALAR_WASM SIMD_WASM
set -eu
wasm_opt=$1 scalar=$2 simd=$3
without() { "$wasm_opt" --all-features --disable-simd --disable-relaxed-simd "$1" -o /dev/null 2>&1; }
without "$scalar" || { echo "the scalar module needs SIMD"; exit 1; }
"$wasm_opt" --all-features "$simd" -o /dev/null 2>/dev/null || { echo "the SIMD module does not validate"; exit 1; }
if without "$simd" >/dev/null; then
    echo "the check saw no SIMD instruction in the SIMD module"
    exit 1
fi
echo "the scalar module validates without SIMD; the SIMD module does not"
