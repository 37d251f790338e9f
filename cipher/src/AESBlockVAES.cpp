// The AES instructions on 256-bit registers (VAES), two blocks to each: a
// stream's group of eight is four registers, a round of it four
// instructions. Chosen where CPUID reports VAES, AES, AVX and AVX2 and the
// system saves AVX's registers. A block alone, and the key expansion, are
// the AES-NI routines in AVX's encoding; every routine here ends by clearing
// the upper halves, so the streams' copies in the original encoding that
// follow wait on nothing.

#define TEXTCIPHER_X86_AES_AVX 1
#include "AESBlockAESNI.h"

#include "ProcessorX86.h"

#include <immintrin.h>

#include <cstddef>
#include <cstdint>

#define TEXTCIPHER_VAES_INLINE [[gnu::target("aes,avx2,vaes"), gnu::always_inline]] inline
#define TEXTCIPHER_VAES_ROUTINE [[gnu::target("aes,avx2,vaes")]]

namespace AESCipher::paths {

namespace {

// Round key R of a copy of a schedule, in both halves.
TEXTCIPHER_VAES_INLINE __m256i RoundKeys(const std::uint8_t* keys, int round)
{
    return _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(keys + 16 * round)));
}

// N blocks, one direction, two to a register, a round at a time.
template <bool Encrypting, std::size_t N>
TEXTCIPHER_VAES_INLINE void Blocks(const TBlock128* input, const std::uint8_t* keys, TBlock128* output)
{
    static_assert(N % 2 == 0);
    __m256i s[N / 2];
    const __m256i first = RoundKeys(keys, Encrypting ? 0 : 10);
    for (std::size_t i = 0; i < N / 2; ++i)
        s[i] = _mm256_xor_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(input[2 * i].data())), first);
    for (int r = 1; r < 10; ++r) {
        const __m256i key = RoundKeys(keys, Encrypting ? r : 10 - r);
        for (__m256i& state : s)
            state = Encrypting ? _mm256_aesenc_epi128(state, key) : _mm256_aesdec_epi128(state, key);
    }
    const __m256i last = RoundKeys(keys, Encrypting ? 10 : 0);
    for (std::size_t i = 0; i < N / 2; ++i)
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(output[2 * i].data()),
                            Encrypting ? _mm256_aesenclast_epi128(s[i], last) : _mm256_aesdeclast_epi128(s[i], last));
    _mm256_zeroupper();
}

TEXTCIPHER_VAES_ROUTINE void EncryptGroupVAES(const TBlockGroup& input, const TPathKeys& keys, TBlockGroup& output)
{
    Blocks<true, GroupBlocks>(input.data(), keys.bytes.data(), output.data());
}

TEXTCIPHER_VAES_ROUTINE void DecryptGroupVAES(const TBlockGroup& input, const TPathKeys& keys, TBlockGroup& output)
{
    Blocks<false, GroupBlocks>(input.data(), keys.bytes.data(), output.data());
}

TEXTCIPHER_VAES_ROUTINE void EncryptWideVAES(const TWideGroup& input, const TPathKeys& keys, TWideGroup& output)
{
    Blocks<true, WideGroupBlocks>(input.data(), keys.bytes.data(), output.data());
}

TEXTCIPHER_VAES_ROUTINE void DecryptWideVAES(const TWideGroup& input, const TPathKeys& keys, TWideGroup& output)
{
    Blocks<false, WideGroupBlocks>(input.data(), keys.bytes.data(), output.data());
}

constexpr OwnKeyRoutines OwnKeys{CopySchedule,     CopySchedule,     aesni::EncryptPrepared, aesni::DecryptPrepared,
                                 EncryptGroupVAES, DecryptGroupVAES, EncryptWideVAES,        DecryptWideVAES};

}  // namespace

const BlockRoutines VAESRoutines{
    "VAES (AVX2)", true, aesni::ExpandKeyAESNI, aesni::EncryptBlockAESNI, aesni::DecryptBlockAESNI, &OwnKeys};

}  // namespace AESCipher::paths
