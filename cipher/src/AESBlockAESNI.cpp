// The AES instructions in their original encoding, for x86-64 processors
// with them but without AVX; chosen only where CPUID reports them.

#define TEXTCIPHER_X86_AES_AVX 0
#include "AESBlockAESNI.h"

#include "ProcessorX86.h"

namespace AESCipher::paths {

const BlockRoutines AESNIRoutines = aesni::Routines("AES-NI");

}  // namespace AESCipher::paths
