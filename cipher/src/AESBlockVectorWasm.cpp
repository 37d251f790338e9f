// The vector-permute routines on WebAssembly SIMD128, in the page's module
// for engines that validate SIMD; the scalar module has the tables only.

#include "VectorWasm.h"

#include "AESVectorPermute.h"
#include "ProcessorWasm.h"

namespace AESCipher::paths {

const BlockRoutines VectorWasmRoutines = vector::Routines("vector permute (WebAssembly SIMD)");

}  // namespace AESCipher::paths
