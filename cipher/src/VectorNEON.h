#pragma once

// The vector layer of the vector-permute routines on Arm's Advanced SIMD
// (NEON): its table lookup, tbl, gives zero for any index from 16 up, so
// 0x80 reads as zero here as it does on SSSE3. Advanced SIMD is part of the
// arm64 baseline the whole program is compiled for, so the functions need no
// target of their own; the routines are chosen only where the kernel reports
// it all the same.

#include "AESVectorPermuteTables.h"

#include <arm_neon.h>

#define TEXTCIPHER_VECTOR_INLINE [[gnu::always_inline]] inline
#define TEXTCIPHER_VECTOR_ROUTINE

namespace AESCipher::vector {
namespace {

using Vector = uint8x16_t;

TEXTCIPHER_VECTOR_INLINE Vector Load(const std::uint8_t* bytes)
{
    return vld1q_u8(bytes);
}

TEXTCIPHER_VECTOR_INLINE void Store(Vector v, std::uint8_t* bytes)
{
    vst1q_u8(bytes, v);
}

TEXTCIPHER_VECTOR_INLINE Vector Xor(Vector a, Vector b)
{
    return veorq_u8(a, b);
}

TEXTCIPHER_VECTOR_INLINE Vector Shuffle(Vector table, Vector index)
{
    return vqtbl1q_u8(table, index);
}

TEXTCIPHER_VECTOR_INLINE Vector LowNibbles(Vector v)
{
    return vandq_u8(v, vdupq_n_u8(0x0F));
}

TEXTCIPHER_VECTOR_INLINE Vector HighNibbles(Vector v)
{
    return vshrq_n_u8(v, 4);
}

}  // namespace
}  // namespace AESCipher::vector
