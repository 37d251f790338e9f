// The block routines on the processor's AES instructions. Each instruction
// does a whole round (aesenc: SubBytes, ShiftRows, MixColumns, AddRoundKey;
// aesdec the inverse of the equivalent inverse cipher), in constant time, with
// no table and no branch on key or data. The schedules are the table path's:
// on this little-endian processor the 44 words lie in memory as FIPS-197's
// round-key bytes, and the decryption schedule already has InvMixColumns on
// round keys 1 ... 9, which is what aesdec wants. Compiled for the AES
// instructions function by function, so the rest of the program runs on any
// x86-64 processor; they are chosen only where CPUID reports the
// instructions. The key expansion takes its S-box bytes from aeskeygenassist.

#include "ProcessorX86.h"

#include <immintrin.h>

namespace AESCipher::paths {

namespace {

[[gnu::target("sse2"), gnu::always_inline]] inline __m128i RoundKey(const TKeySchedule128& schedule, int round)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(schedule.data() + 4 * round));
}

[[gnu::target("sse2"), gnu::always_inline]] inline __m128i Load(const TBlock128& block)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(block.data()));
}

[[gnu::target("sse2"), gnu::always_inline]] inline void Store(__m128i state, TBlock128& block)
{
    _mm_storeu_si128(reinterpret_cast<__m128i*>(block.data()), state);
}

[[gnu::target("aes,sse2")]] void EncryptBlockAESNI(const TBlock128& input, const TKeySchedule128& schedule,
                                                   TBlock128& output)
{
    __m128i s = _mm_xor_si128(Load(input), RoundKey(schedule, 0));
    s = _mm_aesenc_si128(s, RoundKey(schedule, 1));
    s = _mm_aesenc_si128(s, RoundKey(schedule, 2));
    s = _mm_aesenc_si128(s, RoundKey(schedule, 3));
    s = _mm_aesenc_si128(s, RoundKey(schedule, 4));
    s = _mm_aesenc_si128(s, RoundKey(schedule, 5));
    s = _mm_aesenc_si128(s, RoundKey(schedule, 6));
    s = _mm_aesenc_si128(s, RoundKey(schedule, 7));
    s = _mm_aesenc_si128(s, RoundKey(schedule, 8));
    s = _mm_aesenc_si128(s, RoundKey(schedule, 9));
    Store(_mm_aesenclast_si128(s, RoundKey(schedule, 10)), output);
}

[[gnu::target("aes,sse2")]] void DecryptBlockAESNI(const TBlock128& input, const TKeySchedule128& schedule,
                                                   TBlock128& output)
{
    __m128i s = _mm_xor_si128(Load(input), RoundKey(schedule, 10));
    s = _mm_aesdec_si128(s, RoundKey(schedule, 9));
    s = _mm_aesdec_si128(s, RoundKey(schedule, 8));
    s = _mm_aesdec_si128(s, RoundKey(schedule, 7));
    s = _mm_aesdec_si128(s, RoundKey(schedule, 6));
    s = _mm_aesdec_si128(s, RoundKey(schedule, 5));
    s = _mm_aesdec_si128(s, RoundKey(schedule, 4));
    s = _mm_aesdec_si128(s, RoundKey(schedule, 3));
    s = _mm_aesdec_si128(s, RoundKey(schedule, 2));
    s = _mm_aesdec_si128(s, RoundKey(schedule, 1));
    Store(_mm_aesdeclast_si128(s, RoundKey(schedule, 0)), output);
}

// The next round key: word 3 of the assist is RotWord(SubWord(w3)) ^ rcon,
// spread over all four words, and each word of key is added to those above.
template <int Rcon>
[[gnu::target("aes,sse2"), gnu::always_inline]] inline __m128i NextRoundKey(__m128i key)
{
    const __m128i assist = _mm_shuffle_epi32(_mm_aeskeygenassist_si128(key, Rcon), 0xFF);
    key = _mm_xor_si128(key, _mm_slli_si128(key, 4));
    key = _mm_xor_si128(key, _mm_slli_si128(key, 8));
    return _mm_xor_si128(key, assist);
}

[[gnu::target("aes,sse2")]] void ExpandKeyAESNI(const TKey128& key, TKeySchedule128& schedule)
{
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

}  // namespace

const BlockRoutines AESNIRoutines{"AES-NI", ExpandKeyAESNI, EncryptBlockAESNI, DecryptBlockAESNI, nullptr};

}  // namespace AESCipher::paths
