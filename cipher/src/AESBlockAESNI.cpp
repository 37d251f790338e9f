// The block routines on the processor's AES instructions. Each instruction
// does a whole round (aesenc: SubBytes, ShiftRows, MixColumns, AddRoundKey;
// aesdec the inverse of the equivalent inverse cipher), in constant time, with
// no table and no branch on key or data. The schedules are the table path's:
// on this little-endian processor the 44 words lie in memory as FIPS-197's
// round-key bytes, and the decryption schedule already has InvMixColumns on
// round keys 1 ... 9, which is what aesdec wants. Compiled for the AES
// instructions function by function, so the rest of the program runs on any
// x86-64 processor; HardwareRoutines hands them out only where CPUID reports
// the instructions.

#include "AESBlockPaths.h"

#include <cpuid.h>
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

constexpr BlockRoutines AESNIRoutines{"AES-NI", EncryptBlockAESNI, DecryptBlockAESNI};

}  // namespace

const BlockRoutines* HardwareRoutines()
{
    unsigned int eax = 0, ebx = 0, ecx = 0, edx = 0;
    if (__get_cpuid(1, &eax, &ebx, &ecx, &edx) == 0 || !CpuidReportsAES(ecx))
        return nullptr;
    return &AESNIRoutines;
}

}  // namespace AESCipher::paths
