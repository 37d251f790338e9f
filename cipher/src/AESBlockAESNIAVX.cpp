// The AES instructions in AVX's encoding; chosen where CPUID reports them
// and AVX, and the system saves AVX's registers. In the original encoding an
// instruction merges with the upper half of its 256-bit register, and so
// waits where other code left that half non-zero: a block took six times as
// long on an AMD processor of family 26.

#define TEXTCIPHER_X86_AES_AVX 1
#include "AESBlockAESNI.h"

#include "ProcessorX86.h"

namespace AESCipher::paths {

const BlockRoutines AESNIAVXRoutines = aesni::Routines("AES-NI (AVX)");

}  // namespace AESCipher::paths
