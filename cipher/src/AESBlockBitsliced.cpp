// Bitsliced AES in portable C++: four blocks side by side in eight 64-bit
// words, word b holding bit b of each of their 64 bytes. SubBytes is then the
// S-box circuit of the key expansion (AESBitslicedSBox.h) on whole words, and
// the other steps are masks, shifts and rotations by public amounts: no
// memory address and no branch depends on the key or the data.
//
// Bit 4i + k of a word is byte i of block k: row r of column c at bit
// 16c + 4r + k. So ShiftRows moves each row's bits by a multiple of 16 (a
// rotation of the word), and MixColumns moves rows within a column (shifts
// inside each 16-bit column).
//
// A schedule becomes the path's own round keys once per stream: each round
// key in the same form, in all four lanes, in the order the rounds take them.

#include "AESBitslicedSBox.h"
#include "AESBlockPaths.h"
#include "AESWords.h"

#include "platform/Wipe.h"

#include <bit>
#include <cstddef>
#include <cstring>

namespace AESCipher {

namespace {

using Word = std::uint64_t;
constexpr int Planes = 8;
constexpr int Rounds = 10;
constexpr std::size_t PreparedBytes = (Rounds + 1) * Planes * sizeof(Word);
static_assert(PreparedBytes <= sizeof(paths::TPathKeys::bytes));

struct State {
    Word plane[Planes];
};

// A block's bytes as two little-endian words, whatever the host.
[[gnu::always_inline]] inline Word Load64(const std::uint8_t* bytes)
{
    return Word{words::Load(bytes)} | Word{words::Load(bytes + 4)} << 32;
}

[[gnu::always_inline]] inline void Store64(Word word, std::uint8_t* bytes)
{
    words::Store(static_cast<std::uint32_t>(word), bytes);
    words::Store(static_cast<std::uint32_t>(word >> 32), bytes + 4);
}

// Exchanges one bit of the words' index (Distance) with one bit of the
// position within a word (Shift): what sits in a word whose index has the
// bit clear, at a position whose bit is set, trades places with what sits
// in the word with the bit set at the position with it clear. Its own
// inverse.
template <int Distance, int Shift, Word Mask>
[[gnu::always_inline]] inline void Exchange(State& s)
{
    for (int i = 0; i < Planes; ++i) {
        if ((i & Distance) != 0)
            continue;
        const Word t = ((s.plane[i] >> Shift) ^ s.plane[i + Distance]) & Mask;
        s.plane[i + Distance] ^= t;
        s.plane[i] ^= t << Shift;
    }
}

// From word k + 4h holding bytes 8h ... 8h + 7 of block k (bit 8j + b is bit
// b of byte 8h + j) to word b holding bit b of byte i of block k at bit
// 4i + k, by six exchanges: h, then the three bits of j, each moved up
// through the index's top bit, which ends with b's top bit; then k's two
// bits with b's others.
[[gnu::always_inline]] inline void Transpose(State& s, bool forward)
{
    constexpr Word Bit5 = 0x00000000FFFFFFFFull, Bit4 = 0x0000FFFF0000FFFFull, Bit3 = 0x00FF00FF00FF00FFull,
                   Bit2 = 0x0F0F0F0F0F0F0F0Full, Bit1 = 0x3333333333333333ull, Bit0 = 0x5555555555555555ull;
    if (forward) {
        Exchange<4, 32, Bit5>(s);
        Exchange<4, 16, Bit4>(s);
        Exchange<4, 8, Bit3>(s);
        Exchange<4, 4, Bit2>(s);
        Exchange<1, 1, Bit0>(s);
        Exchange<2, 2, Bit1>(s);
    } else {
        Exchange<2, 2, Bit1>(s);
        Exchange<1, 1, Bit0>(s);
        Exchange<4, 4, Bit2>(s);
        Exchange<4, 8, Bit3>(s);
        Exchange<4, 16, Bit4>(s);
        Exchange<4, 32, Bit5>(s);
    }
}

// N blocks into the lanes, the others zero.
template <std::size_t N>
[[gnu::always_inline]] inline State Pack(const TBlock128* blocks)
{
    static_assert(N <= 4);
    State s{};
    for (std::size_t k = 0; k < N; ++k) {
        s.plane[k] = Load64(blocks[k].data());
        s.plane[k + 4] = Load64(blocks[k].data() + 8);
    }
    Transpose(s, true);
    return s;
}

template <std::size_t N>
[[gnu::always_inline]] inline void Unpack(State s, TBlock128* blocks)
{
    Transpose(s, false);
    for (std::size_t k = 0; k < N; ++k) {
        Store64(s.plane[k], blocks[k].data());
        Store64(s.plane[k + 4], blocks[k].data() + 8);
    }
}

[[gnu::always_inline]] inline void SubBytes(State& s)
{
    State out;
    bitsliced::SBox(s.plane, out.plane);
    s = out;
}

// The decryption round keys before an InvSubBytes carry the inverse S-box's
// constant (AESBitslicedSBox.h).
[[gnu::always_inline]] inline void InvSubBytes(State& s)
{
    State out;
    bitsliced::InvSBoxOffset(s.plane, out.plane);
    s = out;
}

// Row r of a column at bits 4r ... 4r + 3 of every 16: its mask.
constexpr Word Row(int r)
{
    return 0x000F000F000F000Full << (4 * r);
}

// Row r moves r columns to the left, 16r bits down; the rounds leave it out
// (see MixColumns) but for the round keys and once at the end.
[[gnu::always_inline]] inline void InvShiftRows(State& s)
{
    for (Word& x : s.plane)
        x = (x & Row(0)) | std::rotl(x & Row(1), 16) | std::rotl(x & Row(2), 32) | std::rotl(x & Row(3), 48);
}

// ShiftRows twice, which is its own inverse: rows 1 and 3 two columns over.
[[gnu::always_inline]] inline void ShiftRowsTwice(State& s)
{
    for (Word& x : s.plane)
        x = (x & (Row(0) | Row(2))) | std::rotr(x & (Row(1) | Row(3)), 32);
}

// Row r of each column takes row r + 1, or r + 2, of the column C further
// on, or 2C further on: two rotations of the whole word, one for the rows
// that stay within their 16 bits, one for those that wrap round.
template <int C>
[[gnu::always_inline]] inline Word RowsUpOne(Word x)
{
    return (std::rotr(x, (4 + 16 * C) % 64) & 0x0FFF0FFF0FFF0FFFull) |
           (std::rotr(x, (64 + 16 * C - 12) % 64) & 0xF000F000F000F000ull);
}

template <int C>
[[gnu::always_inline]] inline Word RowsUpTwo(Word x)
{
    return (std::rotr(x, (8 + 32 * C) % 64) & 0x00FF00FF00FF00FFull) |
           (std::rotr(x, (64 + 32 * C - 8) % 64) & 0xFF00FF00FF00FF00ull);
}

// Each byte times x in GF(2^8): the planes move up one, and the top one
// comes back in where 0x1B has its bits.
[[gnu::always_inline]] inline State Double(const State& a)
{
    const Word top = a.plane[7];
    return {
        {top, a.plane[0] ^ top, a.plane[1], a.plane[2] ^ top, a.plane[3] ^ top, a.plane[4], a.plane[5], a.plane[6]}};
}

// The rounds skip ShiftRows (the fixsliced form of Adomnicai and Peyrin,
// 2020): a state that has missed it t times has row r of a column where it
// would be t r columns further on. So row r + 1 of the column in MixColumns
// sits t columns on from row r, and row r + 2 2t columns on: C is t, or -t
// for InvShiftRows, modulo 4. The round keys are made in the same form, and
// the rows are put right once at the end.
//
// 2a + 3b + c + d as 2(a + b) + b + (c + d), where b, c and d are the rows
// below a in its column: (c + d) is (a + b) two rows up.
template <int C>
[[gnu::always_inline]] inline void MixColumns(State& s)
{
    State up;
    State sum;
    for (int i = 0; i < Planes; ++i) {
        up.plane[i] = RowsUpOne<C>(s.plane[i]);
        sum.plane[i] = s.plane[i] ^ up.plane[i];
    }
    const State twice = Double(sum);
    for (int i = 0; i < Planes; ++i)
        s.plane[i] = twice.plane[i] ^ up.plane[i] ^ RowsUpTwo<C>(sum.plane[i]);
}

// InvMixColumns is MixColumns after 5a + 4c (the circulant matrices
// (14, 11, 13, 9) = (2, 3, 1, 1)(5, 0, 4, 0)), and 5a + 4c = a + 4(a + c).
// a + c is the same in rows r and r + 2 (of the column 2C further on), so
// it is made for rows 0 and 1 alone and moved to rows 2 and 3 once times 4.
template <int C>
[[gnu::always_inline]] inline void InvMixColumns(State& s)
{
    constexpr int Two = (8 + 32 * C) % 64;
    State sum;
    for (int i = 0; i < Planes; ++i)
        sum.plane[i] = (s.plane[i] ^ std::rotr(s.plane[i], Two)) & 0x00FF00FF00FF00FFull;
    const State four = Double(Double(sum));
    for (int i = 0; i < Planes; ++i)
        s.plane[i] ^= four.plane[i] ^ std::rotl(four.plane[i], Two);
    MixColumns<C>(s);
}

[[gnu::always_inline]] inline void AddRoundKey(State& s, const paths::TPathKeys& keys, int round)
{
    Word key[Planes];
    std::memcpy(key, keys.bytes.data() + round * sizeof key, sizeof key);
    for (int i = 0; i < Planes; ++i)
        s.plane[i] ^= key[i];
}

// Round key `round` of the schedule, in all four lanes, as the path's key
// `slot`, with InvShiftRows applied `unshifted` times: in the form of the
// state it meets; with `offset`, with 0x63 added to every byte (planes 0, 1,
// 5 and 6 all ones).
void PrepareRoundKey(const TKeySchedule128& schedule, int round, paths::TPathKeys& keys, int slot, int unshifted,
                     bool offset = false)
{
    TBlock128 bytes[4];
    for (int c = 0; c < 4; ++c)
        words::Store(schedule[4 * round + c], bytes[0].data() + 4 * c);
    bytes[1] = bytes[2] = bytes[3] = bytes[0];
    State s = Pack<4>(bytes);
    for (int t = 0; t < unshifted; ++t)
        InvShiftRows(s);
    if (offset) {
        for (int plane : {0, 1, 5, 6})
            s.plane[plane] = ~s.plane[plane];
    }
    std::memcpy(keys.bytes.data() + slot * sizeof s.plane, s.plane, sizeof s.plane);
    platform::SecureWipe(bytes, sizeof bytes);
}

void PrepareEncryption(const TKeySchedule128& schedule, paths::TPathKeys& keys)
{
    for (int r = 0; r <= Rounds; ++r)
        PrepareRoundKey(schedule, r, keys, r, r % 4);
}

// The equivalent inverse cipher's round keys, last first; each but the last
// meets an InvSubBytes next and carries its constant.
void PrepareDecryption(const TKeySchedule128& schedule, paths::TPathKeys& keys)
{
    for (int r = 0; r <= Rounds; ++r)
        PrepareRoundKey(schedule, Rounds - r, keys, r, (4 - r % 4) % 4, r < Rounds);
}

// Round `round`, which the state meets having missed ShiftRows (T - 1) % 4
// times.
template <int T>
[[gnu::always_inline]] inline void EncryptRound(State& s, const paths::TPathKeys& keys, int round)
{
    SubBytes(s);
    MixColumns<T>(s);
    AddRoundKey(s, keys, round);
}

template <int T>
[[gnu::always_inline]] inline void DecryptRound(State& s, const paths::TPathKeys& keys, int round)
{
    InvSubBytes(s);
    InvMixColumns<(4 - T) % 4>(s);
    AddRoundKey(s, keys, round);
}

// The rounds on the lanes.
[[gnu::always_inline]] inline State EncryptState(State s, const paths::TPathKeys& keys)
{
    AddRoundKey(s, keys, 0);
    for (int r = 1; r < 9; r += 4) {
        EncryptRound<1>(s, keys, r);
        EncryptRound<2>(s, keys, r + 1);
        EncryptRound<3>(s, keys, r + 2);
        EncryptRound<0>(s, keys, r + 3);
    }
    EncryptRound<1>(s, keys, 9);
    SubBytes(s);
    AddRoundKey(s, keys, Rounds);
    ShiftRowsTwice(s);
    return s;
}

// On a decryption schedule, whose inner round keys went through
// InvMixColumns: the steps of each round in the encryption's order.
[[gnu::always_inline]] inline State DecryptState(State s, const paths::TPathKeys& keys)
{
    AddRoundKey(s, keys, 0);
    for (int r = 1; r < 9; r += 4) {
        DecryptRound<1>(s, keys, r);
        DecryptRound<2>(s, keys, r + 1);
        DecryptRound<3>(s, keys, r + 2);
        DecryptRound<0>(s, keys, r + 3);
    }
    DecryptRound<1>(s, keys, 9);
    InvSubBytes(s);
    AddRoundKey(s, keys, Rounds);
    ShiftRowsTwice(s);
    return s;
}

template <std::size_t N>
void Encrypt(const TBlock128* input, const paths::TPathKeys& keys, TBlock128* output)
{
    Unpack<N>(EncryptState(Pack<N>(input), keys), output);
}

template <std::size_t N>
void Decrypt(const TBlock128* input, const paths::TPathKeys& keys, TBlock128* output)
{
    Unpack<N>(DecryptState(Pack<N>(input), keys), output);
}

void EncryptPrepared(const TBlock128& input, const paths::TPathKeys& keys, TBlock128& output)
{
    Encrypt<1>(&input, keys, &output);
}

void DecryptPrepared(const TBlock128& input, const paths::TPathKeys& keys, TBlock128& output)
{
    Decrypt<1>(&input, keys, &output);
}

void EncryptGroup(const paths::TBlockGroup& input, const paths::TPathKeys& keys, paths::TBlockGroup& output)
{
    Encrypt<paths::GroupBlocks>(input.data(), keys, output.data());
}

void DecryptGroup(const paths::TBlockGroup& input, const paths::TPathKeys& keys, paths::TBlockGroup& output)
{
    Decrypt<paths::GroupBlocks>(input.data(), keys, output.data());
}

// A block alone on a schedule: the round keys made for it and wiped after.
void EncryptOnSchedule(const TBlock128& input, const TKeySchedule128& schedule, TBlock128& output)
{
    platform::Wiped<paths::TPathKeys> keys;
    PrepareEncryption(schedule, keys.value);
    Encrypt<1>(&input, keys.value, &output);
}

void DecryptOnSchedule(const TBlock128& input, const TKeySchedule128& schedule, TBlock128& output)
{
    platform::Wiped<paths::TPathKeys> keys;
    PrepareDecryption(schedule, keys.value);
    Decrypt<1>(&input, keys.value, &output);
}

constexpr paths::OwnKeyRoutines OwnKeys{PrepareEncryption, PrepareDecryption, EncryptPrepared,
                                        DecryptPrepared,   EncryptGroup,      DecryptGroup};

}  // namespace

const paths::BlockRoutines paths::BitslicedRoutines{"bitsliced",       true,    ExpandKeyPortable, EncryptOnSchedule,
                                                    DecryptOnSchedule, &OwnKeys};

}  // namespace AESCipher
