#pragma once

// The block routines on the processor's AES instructions. Each instruction
// does a whole round (aesenc: SubBytes, ShiftRows, MixColumns, AddRoundKey;
// aesdec the inverse of the equivalent inverse cipher), in constant time, with
// no table and no branch on key or data. The schedules are the table path's:
// on this little-endian processor the 44 words lie in memory as FIPS-197's
// round-key bytes, and the decryption schedule already has InvMixColumns on
// round keys 1 ... 9, which is what aesdec wants. The key expansion takes its
// S-box bytes from aeskeygenassist.
//
// Compiled function by function, in the instructions' original encoding or,
// where the includer sets TEXTCIPHER_X86_AES_AVX to 1, in AVX's, so the rest
// of the program runs on any x86-64 processor; local to its includer, so
// that each encoding is a path of its own.

#include "AESBlockPaths.h"

#include <immintrin.h>

#include <cstddef>
#include <cstdint>

#if TEXTCIPHER_X86_AES_AVX
#define TEXTCIPHER_X86_AES_TARGET "aes,avx"
#else
#define TEXTCIPHER_X86_AES_TARGET "aes,sse2"
#endif
#define TEXTCIPHER_AES_INLINE [[gnu::target(TEXTCIPHER_X86_AES_TARGET), gnu::always_inline]] inline
#define TEXTCIPHER_AES_ROUTINE [[gnu::target(TEXTCIPHER_X86_AES_TARGET)]]

namespace AESCipher::aesni {
namespace {

// In AVX's encoding a routine first clears the upper halves of the 256-bit
// registers. Its own instructions would wait on nothing there, but they
// write only a few registers, and while another keeps what other code left,
// the streams' copies in the original encoding ran at a third of their speed.
TEXTCIPHER_AES_INLINE void ClearUpperHalves()
{
#if TEXTCIPHER_X86_AES_AVX
    _mm256_zeroupper();
#endif
}

// Round key R of a schedule, or of a copy of one.
TEXTCIPHER_AES_INLINE __m128i RoundKey(const std::uint8_t* keys, int round)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(keys + 16 * round));
}

TEXTCIPHER_AES_INLINE const std::uint8_t* Bytes(const TKeySchedule128& schedule)
{
    return reinterpret_cast<const std::uint8_t*>(schedule.data());
}

// N blocks, one direction: a block alone, or a group a round at a time so
// that the instructions of the blocks overlap.
template <bool Encrypting, std::size_t N>
TEXTCIPHER_AES_INLINE void Blocks(const TBlock128* input, const std::uint8_t* keys, TBlock128* output)
{
    ClearUpperHalves();
    __m128i s[N];
    for (std::size_t b = 0; b < N; ++b)
        s[b] = _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(input[b].data())),
                             RoundKey(keys, Encrypting ? 0 : 10));
    for (int r = 1; r < 10; ++r) {
        const __m128i key = RoundKey(keys, Encrypting ? r : 10 - r);
        for (__m128i& state : s)
            state = Encrypting ? _mm_aesenc_si128(state, key) : _mm_aesdec_si128(state, key);
    }
    const __m128i last = RoundKey(keys, Encrypting ? 10 : 0);
    for (std::size_t b = 0; b < N; ++b)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(output[b].data()),
                         Encrypting ? _mm_aesenclast_si128(s[b], last) : _mm_aesdeclast_si128(s[b], last));
}

TEXTCIPHER_AES_ROUTINE void EncryptBlockAESNI(const TBlock128& input, const TKeySchedule128& schedule,
                                              TBlock128& output)
{
    Blocks<true, 1>(&input, Bytes(schedule), &output);
}

TEXTCIPHER_AES_ROUTINE void DecryptBlockAESNI(const TBlock128& input, const TKeySchedule128& schedule,
                                              TBlock128& output)
{
    Blocks<false, 1>(&input, Bytes(schedule), &output);
}

// For a stream, the path's own round keys are a copy of the schedule, so
// that its blocks can go through in groups.
TEXTCIPHER_AES_ROUTINE void EncryptPrepared(const TBlock128& input, const paths::TPathKeys& keys, TBlock128& output)
{
    Blocks<true, 1>(&input, keys.bytes.data(), &output);
}

TEXTCIPHER_AES_ROUTINE void DecryptPrepared(const TBlock128& input, const paths::TPathKeys& keys, TBlock128& output)
{
    Blocks<false, 1>(&input, keys.bytes.data(), &output);
}

TEXTCIPHER_AES_ROUTINE void EncryptGroupPrepared(const paths::TBlockGroup& input, const paths::TPathKeys& keys,
                                                 paths::TBlockGroup& output)
{
    Blocks<true, paths::GroupBlocks>(input.data(), keys.bytes.data(), output.data());
}

TEXTCIPHER_AES_ROUTINE void DecryptGroupPrepared(const paths::TBlockGroup& input, const paths::TPathKeys& keys,
                                                 paths::TBlockGroup& output)
{
    Blocks<false, paths::GroupBlocks>(input.data(), keys.bytes.data(), output.data());
}

TEXTCIPHER_AES_ROUTINE void EncryptWidePrepared(const paths::TWideGroup& input, const paths::TPathKeys& keys,
                                                paths::TWideGroup& output)
{
    Blocks<true, paths::WideGroupBlocks>(input.data(), keys.bytes.data(), output.data());
}

TEXTCIPHER_AES_ROUTINE void DecryptWidePrepared(const paths::TWideGroup& input, const paths::TPathKeys& keys,
                                                paths::TWideGroup& output)
{
    Blocks<false, paths::WideGroupBlocks>(input.data(), keys.bytes.data(), output.data());
}

inline constexpr paths::OwnKeyRoutines OwnKeys{paths::CopySchedule, paths::CopySchedule,  EncryptPrepared,
                                               DecryptPrepared,     EncryptGroupPrepared, DecryptGroupPrepared,
                                               EncryptWidePrepared, DecryptWidePrepared};

// The next round key: word 3 of the assist is RotWord(SubWord(w3)) ^ rcon,
// spread over all four words, and each word of key is added to those above.
template <int Rcon>
TEXTCIPHER_AES_INLINE __m128i NextRoundKey(__m128i key)
{
    const __m128i assist = _mm_shuffle_epi32(_mm_aeskeygenassist_si128(key, Rcon), 0xFF);
    key = _mm_xor_si128(key, _mm_slli_si128(key, 4));
    key = _mm_xor_si128(key, _mm_slli_si128(key, 8));
    return _mm_xor_si128(key, assist);
}

TEXTCIPHER_AES_ROUTINE void ExpandKeyAESNI(const TKey128& key, TKeySchedule128& schedule)
{
    ClearUpperHalves();
    auto* out = reinterpret_cast<__m128i*>(schedule.data());
    __m128i k = _mm_loadu_si128(reinterpret_cast<const __m128i*>(key.data()));
    _mm_storeu_si128(out, k);
    _mm_storeu_si128(out + 1, k = NextRoundKey<0x01>(k));
    _mm_storeu_si128(out + 2, k = NextRoundKey<0x02>(k));
    _mm_storeu_si128(out + 3, k = NextRoundKey<0x04>(k));
    _mm_storeu_si128(out + 4, k = NextRoundKey<0x08>(k));
    _mm_storeu_si128(out + 5, k = NextRoundKey<0x10>(k));
    _mm_storeu_si128(out + 6, k = NextRoundKey<0x20>(k));
    _mm_storeu_si128(out + 7, k = NextRoundKey<0x40>(k));
    _mm_storeu_si128(out + 8, k = NextRoundKey<0x80>(k));
    _mm_storeu_si128(out + 9, k = NextRoundKey<0x1B>(k));
    _mm_storeu_si128(out + 10, NextRoundKey<0x36>(k));
}

constexpr paths::BlockRoutines Routines(const char* name)
{
    return {name, true, ExpandKeyAESNI, EncryptBlockAESNI, DecryptBlockAESNI, &OwnKeys};
}

}  // namespace
}  // namespace AESCipher::aesni
