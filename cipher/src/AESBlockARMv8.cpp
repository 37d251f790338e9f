// The block routines on the ARMv8 AES instructions. These split a round
// otherwise than x86's: aese is AddRoundKey then SubBytes and ShiftRows,
// aesmc MixColumns, so encryption adds round key r in the aese of round r + 1
// and the last round key with a plain XOR; aesd and aesimc do the same for
// the equivalent inverse cipher, whose decryption schedule already has
// InvMixColumns on round keys 1 ... 9. No table and no branch on key or
// data. The schedules are the table path's: on this little-endian processor
// the 44 words lie in memory as FIPS-197's round-key bytes. Compiled for the
// AES instructions function by function, so the rest of the program runs on
// any arm64 processor; they are chosen only where the kernel reports them
// (GCC's arm_neon.h has the AES intrinsics under "+crypto", which also
// allows SHA-2; nothing here uses it). The key expansion takes its S-box
// bytes from aese.

#include "ProcessorARM64.h"

#include <arm_neon.h>

#include <cstddef>
#include <cstdint>

namespace AESCipher::paths {

namespace {

// Round key R of a schedule, or of a copy of one.
[[gnu::always_inline]] inline uint8x16_t RoundKey(const std::uint8_t* keys, int round)
{
    return vld1q_u8(keys + 16 * round);
}

[[gnu::always_inline]] inline const std::uint8_t* Bytes(const TKeySchedule128& schedule)
{
    return reinterpret_cast<const std::uint8_t*>(schedule.data());
}

// N blocks, one direction: a block alone, or a group a round at a time so
// that the instructions of the blocks overlap.
template <bool Encrypting, std::size_t N>
[[gnu::target("+crypto"), gnu::always_inline]] inline void Blocks(const TBlock128* input, const std::uint8_t* keys,
                                                                  TBlock128* output)
{
    uint8x16_t s[N];
    for (std::size_t b = 0; b < N; ++b)
        s[b] = vld1q_u8(input[b].data());
    for (int r = 0; r < 9; ++r) {
        const uint8x16_t key = RoundKey(keys, Encrypting ? r : 10 - r);
        for (uint8x16_t& state : s)
            state = Encrypting ? vaesmcq_u8(vaeseq_u8(state, key)) : vaesimcq_u8(vaesdq_u8(state, key));
    }
    const uint8x16_t beforeLast = RoundKey(keys, Encrypting ? 9 : 1);
    const uint8x16_t last = RoundKey(keys, Encrypting ? 10 : 0);
    for (std::size_t b = 0; b < N; ++b) {
        const uint8x16_t state = Encrypting ? vaeseq_u8(s[b], beforeLast) : vaesdq_u8(s[b], beforeLast);
        vst1q_u8(output[b].data(), veorq_u8(state, last));
    }
}

[[gnu::target("+crypto")]] void EncryptBlockARMv8(const TBlock128& input, const TKeySchedule128& schedule,
                                                  TBlock128& output)
{
    Blocks<true, 1>(&input, Bytes(schedule), &output);
}

[[gnu::target("+crypto")]] void DecryptBlockARMv8(const TBlock128& input, const TKeySchedule128& schedule,
                                                  TBlock128& output)
{
    Blocks<false, 1>(&input, Bytes(schedule), &output);
}

// For a stream, the path's own round keys are a copy of the schedule, so
// that its blocks can go through in groups.
[[gnu::target("+crypto")]] void EncryptPrepared(const TBlock128& input, const TPathKeys& keys, TBlock128& output)
{
    Blocks<true, 1>(&input, keys.bytes.data(), &output);
}

[[gnu::target("+crypto")]] void DecryptPrepared(const TBlock128& input, const TPathKeys& keys, TBlock128& output)
{
    Blocks<false, 1>(&input, keys.bytes.data(), &output);
}

[[gnu::target("+crypto")]] void EncryptGroupPrepared(const TBlockGroup& input, const TPathKeys& keys,
                                                     TBlockGroup& output)
{
    Blocks<true, GroupBlocks>(input.data(), keys.bytes.data(), output.data());
}

[[gnu::target("+crypto")]] void DecryptGroupPrepared(const TBlockGroup& input, const TPathKeys& keys,
                                                     TBlockGroup& output)
{
    Blocks<false, GroupBlocks>(input.data(), keys.bytes.data(), output.data());
}

[[gnu::target("+crypto")]] void EncryptWidePrepared(const TWideGroup& input, const TPathKeys& keys, TWideGroup& output)
{
    Blocks<true, WideGroupBlocks>(input.data(), keys.bytes.data(), output.data());
}

[[gnu::target("+crypto")]] void DecryptWidePrepared(const TWideGroup& input, const TPathKeys& keys, TWideGroup& output)
{
    Blocks<false, WideGroupBlocks>(input.data(), keys.bytes.data(), output.data());
}

constexpr OwnKeyRoutines OwnKeys{CopySchedule,         CopySchedule,         EncryptPrepared,     DecryptPrepared,
                                 EncryptGroupPrepared, DecryptGroupPrepared, EncryptWidePrepared, DecryptWidePrepared};

// The next round key. With w3 in all four columns ShiftRows moves nothing,
// so aese on a zero round key leaves SubWord(w3) in each; rotated by a byte
// and with the round constant it is added to the prefix sums of the words.
template <std::uint32_t Rcon>
[[gnu::target("+crypto"), gnu::always_inline]] inline uint8x16_t NextRoundKey(uint8x16_t key)
{
    const uint8x16_t zero = vdupq_n_u8(0);
    const uint8x16_t last = vreinterpretq_u8_u32(vdupq_laneq_u32(vreinterpretq_u32_u8(key), 3));
    const uint32x4_t sub = vreinterpretq_u32_u8(vaeseq_u8(last, zero));
    const uint32x4_t assist = veorq_u32(vorrq_u32(vshrq_n_u32(sub, 8), vshlq_n_u32(sub, 24)), vdupq_n_u32(Rcon));
    key = veorq_u8(key, vextq_u8(zero, key, 12));
    key = veorq_u8(key, vextq_u8(zero, key, 8));
    return veorq_u8(key, vreinterpretq_u8_u32(assist));
}

[[gnu::target("+crypto")]] void ExpandKeyARMv8(const TKey128& key, TKeySchedule128& schedule)
{
    auto* out = reinterpret_cast<std::uint8_t*>(schedule.data());
    uint8x16_t k = vld1q_u8(key.data());
    vst1q_u8(out, k);
    vst1q_u8(out + 16, k = NextRoundKey<0x01>(k));
    vst1q_u8(out + 32, k = NextRoundKey<0x02>(k));
    vst1q_u8(out + 48, k = NextRoundKey<0x04>(k));
    vst1q_u8(out + 64, k = NextRoundKey<0x08>(k));
    vst1q_u8(out + 80, k = NextRoundKey<0x10>(k));
    vst1q_u8(out + 96, k = NextRoundKey<0x20>(k));
    vst1q_u8(out + 112, k = NextRoundKey<0x40>(k));
    vst1q_u8(out + 128, k = NextRoundKey<0x80>(k));
    vst1q_u8(out + 144, k = NextRoundKey<0x1B>(k));
    vst1q_u8(out + 160, NextRoundKey<0x36>(k));
}

}  // namespace

const BlockRoutines ARMv8Routines{"ARMv8 AES", true, ExpandKeyARMv8, EncryptBlockARMv8, DecryptBlockARMv8, &OwnKeys};

}  // namespace AESCipher::paths
