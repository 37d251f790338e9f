// The vector-permute routines on Advanced SIMD, for arm64 processors without
// the AES instructions (the Cortex-A72 of the Raspberry Pi 4 among them);
// chosen only where the kernel reports Advanced SIMD.

#include "VectorNEON.h"

#include "AESVectorPermute.h"
#include "ProcessorARM64.h"

namespace AESCipher::paths {

const BlockRoutines VectorNEONRoutines = vector::Routines("vector permute (NEON)");

}  // namespace AESCipher::paths
