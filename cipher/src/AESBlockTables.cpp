// One 1 KB table per direction: entry x holds S[x] times column 0 of the
// mixing matrix, and rotating it by 8, 16 or 24 bits gives the other three
// columns. Four tables would save the rotations, which cost one instruction
// each, but quadruple the cache footprint; one table keeps a block's 160
// lookups inside 2 KB (the round table and the S-box words). The last round
// looks up S-box words the same way, so every round has one shape. Table
// lookups index memory by secret bytes, so this code is not constant-time:
// a process sharing the cache can learn about the key from timing.
//
// Both routines are straight-line: the rounds are unrolled by the template
// below and every round-key word sits at a fixed offset. All four input words
// are read before the output is written, since input and output may be the
// same block.

#include "AESBlockPaths.h"
#include "AESTables.h"
#include "AESWords.h"

#include <bit>

namespace AESCipher {

namespace {

using words::Byte;

struct State {
    std::uint32_t c0, c1, c2, c3;
};

[[gnu::always_inline]] inline std::uint32_t Lookup(const std::array<std::uint32_t, 256>& table, std::uint32_t a,
                                                   std::uint32_t b, std::uint32_t c, std::uint32_t d)
{
    return table[Byte(a, 0)] ^ std::rotl(table[Byte(b, 1)], 8) ^ std::rotl(table[Byte(c, 2)], 16) ^
           std::rotl(table[Byte(d, 3)], 24);
}

[[gnu::always_inline]] inline State LoadState(const TBlock128& block, const TKeySchedule128& k, int first)
{
    return {words::Load(block.data()) ^ k[first], words::Load(block.data() + 4) ^ k[first + 1],
            words::Load(block.data() + 8) ^ k[first + 2], words::Load(block.data() + 12) ^ k[first + 3]};
}

[[gnu::always_inline]] inline void StoreState(const State& s, TBlock128& block)
{
    words::Store(s.c0, block.data());
    words::Store(s.c1, block.data() + 4);
    words::Store(s.c2, block.data() + 8);
    words::Store(s.c3, block.data() + 12);
}

// Row k of new column c comes from old column c + k.
template <int R>
[[gnu::always_inline]] inline State EncryptRound(const std::array<std::uint32_t, 256>& table, const State& s,
                                                 const TKeySchedule128& k)
{
    return {Lookup(table, s.c0, s.c1, s.c2, s.c3) ^ k[4 * R], Lookup(table, s.c1, s.c2, s.c3, s.c0) ^ k[4 * R + 1],
            Lookup(table, s.c2, s.c3, s.c0, s.c1) ^ k[4 * R + 2], Lookup(table, s.c3, s.c0, s.c1, s.c2) ^ k[4 * R + 3]};
}

// Row k of new column c comes from old column c - k.
template <int R>
[[gnu::always_inline]] inline State DecryptRound(const std::array<std::uint32_t, 256>& table, const State& s,
                                                 const TKeySchedule128& k)
{
    return {Lookup(table, s.c0, s.c3, s.c2, s.c1) ^ k[4 * R], Lookup(table, s.c1, s.c0, s.c3, s.c2) ^ k[4 * R + 1],
            Lookup(table, s.c2, s.c1, s.c0, s.c3) ^ k[4 * R + 2], Lookup(table, s.c3, s.c2, s.c1, s.c0) ^ k[4 * R + 3]};
}

}  // namespace

void paths::EncryptBlockTables(const TBlock128& input, const TKeySchedule128& schedule, TBlock128& output)
{
    State s = LoadState(input, schedule, 0);
    s = EncryptRound<1>(EncryptionTable, s, schedule);
    s = EncryptRound<2>(EncryptionTable, s, schedule);
    s = EncryptRound<3>(EncryptionTable, s, schedule);
    s = EncryptRound<4>(EncryptionTable, s, schedule);
    s = EncryptRound<5>(EncryptionTable, s, schedule);
    s = EncryptRound<6>(EncryptionTable, s, schedule);
    s = EncryptRound<7>(EncryptionTable, s, schedule);
    s = EncryptRound<8>(EncryptionTable, s, schedule);
    s = EncryptRound<9>(EncryptionTable, s, schedule);
    s = EncryptRound<10>(SBoxWords, s, schedule);
    StoreState(s, output);
}

void paths::DecryptBlockTables(const TBlock128& input, const TKeySchedule128& schedule, TBlock128& output)
{
    State s = LoadState(input, schedule, 40);
    s = DecryptRound<9>(DecryptionTable, s, schedule);
    s = DecryptRound<8>(DecryptionTable, s, schedule);
    s = DecryptRound<7>(DecryptionTable, s, schedule);
    s = DecryptRound<6>(DecryptionTable, s, schedule);
    s = DecryptRound<5>(DecryptionTable, s, schedule);
    s = DecryptRound<4>(DecryptionTable, s, schedule);
    s = DecryptRound<3>(DecryptionTable, s, schedule);
    s = DecryptRound<2>(DecryptionTable, s, schedule);
    s = DecryptRound<1>(DecryptionTable, s, schedule);
    s = DecryptRound<0>(InverseSBoxWords, s, schedule);
    StoreState(s, output);
}

}  // namespace AESCipher
