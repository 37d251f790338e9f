#pragma once

// WebAssembly: the module built for SIMD128 has the vector-permute routines;
// a browser that cannot validate SIMD runs the scalar module, the portable
// paths only.

#include "AESBlockPaths.h"

namespace AESCipher::paths {

extern const BlockRoutines VectorWasmRoutines;  // AESBlockVectorWasm.cpp

}  // namespace AESCipher::paths
