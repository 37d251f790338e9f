#pragma once

// The vector layer of the vector-permute routines on WebAssembly SIMD128:
// its byte shuffle, i8x16.swizzle, gives zero for any index from 16 up, so
// 0x80 reads as zero here as it does on SSSE3. The module is compiled for
// SIMD as a whole, so the functions need no target of their own.

#include "AESVectorPermuteTables.h"

#include <wasm_simd128.h>

#define TEXTCIPHER_VECTOR_INLINE [[gnu::always_inline]] inline
#define TEXTCIPHER_VECTOR_ROUTINE

namespace AESCipher::vector {
namespace {

using Vector = v128_t;

TEXTCIPHER_VECTOR_INLINE Vector Load(const std::uint8_t* bytes)
{
    return wasm_v128_load(bytes);
}

TEXTCIPHER_VECTOR_INLINE void Store(Vector v, std::uint8_t* bytes)
{
    wasm_v128_store(bytes, v);
}

TEXTCIPHER_VECTOR_INLINE Vector Xor(Vector a, Vector b)
{
    return wasm_v128_xor(a, b);
}

TEXTCIPHER_VECTOR_INLINE Vector Shuffle(Vector table, Vector index)
{
    return wasm_i8x16_swizzle(table, index);
}

TEXTCIPHER_VECTOR_INLINE Vector LowNibbles(Vector v)
{
    return wasm_v128_and(v, wasm_i8x16_splat(0x0F));
}

TEXTCIPHER_VECTOR_INLINE Vector HighNibbles(Vector v)
{
    return wasm_u8x16_shr(v, 4);
}

}  // namespace
}  // namespace AESCipher::vector
