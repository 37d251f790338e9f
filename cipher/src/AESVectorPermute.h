#pragma once

// Vector-permute AES (M. Hamburg, "Accelerating AES with Vector Permute
// Instructions", CHES 2009) over a vector layer (VectorSSSE3.h, ...), which
// each includer puts first. All of it is local to its includer, so that two
// files of one program can build it over layers of their own.
//
// A layer gives, in an unnamed namespace inside AESCipher::vector:
// - Vector, of 16 bytes, in a register;
// - Load and Store of 16 bytes at any address, byte i in lane i;
// - Xor, and LowNibbles and HighNibbles (each byte's low or high four bits,
//   as a byte);
// - Shuffle(table, index): lane i takes table's lane index[i] where that is
//   below 16, and zero where index[i] has bit 7 set (no other index occurs);
// - TEXTCIPHER_VECTOR_INLINE for its functions and the routine's steps and
//   TEXTCIPHER_VECTOR_ROUTINE for the entry points, each carrying the target
//   attribute the instructions need where the file is not compiled for
//   them. Every step is a shuffle by a public index
// table, a shuffle of a public table by nibbles, or an XOR: no memory
// address and no branch depends on the key or the data. The constants and
// why they work are in AESVectorPermuteTables.h.
//
// A schedule is turned into the path's own round keys once per stream: in
// the working form, with the S-box constant folded in, in each round's byte
// order.

#include "AESBlockPaths.h"
#include "AESVectorPermuteTables.h"

#include "platform/Wipe.h"

#include <bit>
#include <cstddef>
#include <utility>

namespace AESCipher::vector {
namespace {

static_assert(std::endian::native == std::endian::little, "a schedule's words are read as its bytes");
static_assert(11 * 16 <= sizeof(paths::TPathKeys::bytes), "a vector per round key");
static_assert(sizeof(Vector) == 16);

// A table of the routine's, as a vector.
TEXTCIPHER_VECTOR_INLINE Vector Constant(const vperm::Bytes16& bytes)
{
    return Load(bytes.data());
}

TEXTCIPHER_VECTOR_INLINE Vector RoundKey(const paths::TPathKeys& keys, int round)
{
    return Load(keys.bytes.data() + 16 * round);
}

TEXTCIPHER_VECTOR_INLINE Vector ScheduleKey(const TKeySchedule128& schedule, int round)
{
    return Load(reinterpret_cast<const std::uint8_t*>(schedule.data() + 4 * round));
}

// The two nibbles of the inverse of each byte of a working-form state.
struct Inverse {
    Vector io;
    Vector jo;
};

TEXTCIPHER_VECTOR_INLINE Inverse Invert(Vector x)
{
    const Vector inverse = Constant(vperm::InverseNibbles);
    const Vector k = LowNibbles(x);
    const Vector i = HighNibbles(x);
    const Vector j = Xor(i, k);
    const Vector ak = Shuffle(Constant(vperm::AOverNibbles), k);
    const Vector iak = Xor(Shuffle(inverse, i), ak);
    const Vector jak = Xor(Shuffle(inverse, j), ak);
    return {Xor(Shuffle(inverse, iak), j), Xor(Shuffle(inverse, jak), i)};
}

TEXTCIPHER_VECTOR_INLINE Vector Through(const vperm::detail::InverseHalves& halves, const Inverse& inverse)
{
    return Xor(Shuffle(Constant(halves.u), inverse.io), Shuffle(Constant(halves.t), inverse.jo));
}

TEXTCIPHER_VECTOR_INLINE Vector Through(const vperm::detail::NibbleSplit& split, Vector x)
{
    return Xor(Shuffle(Constant(split.low), LowNibbles(x)), Shuffle(Constant(split.high), HighNibbles(x)));
}

// MixColumns and InvMixColumns as the sum of four products of S(x), each
// column rotated by zero to three rows: the three rotations run side by
// side, where a sum by Horner's rule would wait for each in turn.
template <int R>
TEXTCIPHER_VECTOR_INLINE Vector Mix(const vperm::detail::Orders& orders, Vector rotatedByNone, Vector byOne,
                                    Vector byTwo, Vector byThree, Vector key)
{
    const Vector one = Shuffle(byOne, Constant(orders.forward[R % 4]));
    const Vector two = Shuffle(byTwo, Constant(orders.twice[R % 4]));
    const Vector three = Shuffle(byThree, Constant(orders.backward[R % 4]));
    return Xor(Xor(Xor(rotatedByNone, key), one), Xor(two, three));
}

// Round R of encryption on a working-form state: 2S + 3S + S + S.
template <int R>
TEXTCIPHER_VECTOR_INLINE Vector EncryptRound(Vector x, const paths::TPathKeys& keys)
{
    const Inverse inverse = Invert(x);
    const Vector s = Through(vperm::SBox1, inverse);
    return Mix<R>(vperm::EncryptOrders, Through(vperm::SBox2, inverse), Through(vperm::SBox3, inverse), s, s,
                  RoundKey(keys, R));
}

// Round R of decryption: 14S' + 11S' + 13S' + 9S', the inverse affine map of
// the next round's inverse S-box folded in.
template <int R>
TEXTCIPHER_VECTOR_INLINE Vector DecryptRound(Vector x, const paths::TPathKeys& keys)
{
    const Inverse inverse = Invert(x);
    return Mix<R>(vperm::DecryptOrders, Through(vperm::InvSBoxE, inverse), Through(vperm::InvSBoxB, inverse),
                  Through(vperm::InvSBoxD, inverse), Through(vperm::InvSBox9, inverse), RoundKey(keys, R));
}

// Round R on each of the states.
template <bool Encrypting, int R, std::size_t N>
TEXTCIPHER_VECTOR_INLINE void Round(Vector (&x)[N], const paths::TPathKeys& keys)
{
    for (Vector& v : x) {
        if constexpr (Encrypting)
            v = EncryptRound<R>(v, keys);
        else
            v = DecryptRound<R>(v, keys);
    }
}

// Rounds 1 to 9, each on all the states before the next.
template <bool Encrypting, std::size_t N, int... R>
TEXTCIPHER_VECTOR_INLINE void InnerRounds(Vector (&x)[N], const paths::TPathKeys& keys,
                                          std::integer_sequence<int, R...>)
{
    (Round<Encrypting, R + 1>(x, keys), ...);
}

// N blocks, one direction: a block alone, or a group a round at a time so
// that the blocks' chains overlap.
template <bool Encrypting, std::size_t N>
TEXTCIPHER_VECTOR_INLINE void Blocks(const TBlock128* input, const paths::TPathKeys& keys, TBlock128* output)
{
    const auto& in = Encrypting ? vperm::EncryptInput : vperm::DecryptInput;
    const auto& last = Encrypting ? vperm::SBoxLast : vperm::InvSBoxLast;
    const auto& order = Encrypting ? vperm::EncryptOutputOrder : vperm::DecryptOutputOrder;
    Vector x[N];
    for (std::size_t b = 0; b < N; ++b)
        x[b] = Xor(Through(in, Load(input[b].data())), RoundKey(keys, 0));
    InnerRounds<Encrypting>(x, keys, std::make_integer_sequence<int, 9>{});
    for (std::size_t b = 0; b < N; ++b)
        Store(Shuffle(Xor(Through(last, Invert(x[b])), RoundKey(keys, 10)), Constant(order)), output[b].data());
}

// Round key R of the encryption schedule in round R's order; the inner
// ones in the working form, all but the first with the S-box constant of
// the round before.
TEXTCIPHER_VECTOR_INLINE void PrepareEncryption(const TKeySchedule128& schedule, paths::TPathKeys& keys)
{
    const Vector constant = Constant(vperm::SBoxConstants);
    Store(Through(vperm::EncryptInput, ScheduleKey(schedule, 0)), keys.bytes.data());
    for (int r = 1; r < 10; ++r) {
        const Vector key = Through(vperm::EncryptInput, Xor(ScheduleKey(schedule, r), constant));
        Store(Shuffle(key, Constant(vperm::EncryptOrders.frame[r % 4])), keys.bytes.data() + 16 * r);
    }
    const Vector last = Xor(ScheduleKey(schedule, 10), constant);
    Store(Shuffle(last, Constant(vperm::EncryptOrders.frame[10 % 4])), keys.bytes.data() + 160);
}

// The decryption schedule from its end: a round key and the constant of the
// inverse S-box that follows it go through the inverse affine map together.
TEXTCIPHER_VECTOR_INLINE void PrepareDecryption(const TKeySchedule128& schedule, paths::TPathKeys& keys)
{
    const Vector constant = Constant(vperm::SBoxConstants);
    Store(Through(vperm::DecryptInput, Xor(ScheduleKey(schedule, 10), constant)), keys.bytes.data());
    for (int r = 1; r < 10; ++r) {
        const Vector key = Through(vperm::DecryptInput, Xor(ScheduleKey(schedule, 10 - r), constant));
        Store(Shuffle(key, Constant(vperm::DecryptOrders.frame[r % 4])), keys.bytes.data() + 16 * r);
    }
    Store(Shuffle(ScheduleKey(schedule, 0), Constant(vperm::DecryptOrders.frame[10 % 4])), keys.bytes.data() + 160);
}

// FIPS-197's expansion a round key at a time: SubWord(RotWord(w3)) in all
// four words by the vector S-box, plus the round constant, plus the words of
// the round key before and below.
TEXTCIPHER_VECTOR_INLINE void ExpandKey(const TKey128& key, TKeySchedule128& schedule)
{
    auto* out = reinterpret_cast<std::uint8_t*>(schedule.data());
    const Vector constant = Constant(vperm::SBoxConstants);
    Vector k = Load(key.data());
    Store(k, out);
    for (int r = 1; r <= 10; ++r) {
        const Vector rotated = Shuffle(k, Constant(vperm::RotWord3));
        const Vector sub = Xor(Through(vperm::SBoxLast, Invert(Through(vperm::EncryptInput, rotated))), constant);
        k = Xor(k, Shuffle(k, Constant(vperm::UpOneWord)));
        k = Xor(k, Shuffle(k, Constant(vperm::UpTwoWords)));
        k = Xor(Xor(k, sub), Constant(vperm::RoundConstantWords[r - 1]));
        Store(k, out + 16 * r);
    }
}

// The routines as a path hands them out. The single-block ones make the
// round keys for the one block and wipe them after.
namespace entries {

TEXTCIPHER_VECTOR_ROUTINE inline void PrepareEncryptionKeys(const TKeySchedule128& schedule, paths::TPathKeys& keys)
{
    PrepareEncryption(schedule, keys);
}

TEXTCIPHER_VECTOR_ROUTINE inline void PrepareDecryptionKeys(const TKeySchedule128& schedule, paths::TPathKeys& keys)
{
    PrepareDecryption(schedule, keys);
}

TEXTCIPHER_VECTOR_ROUTINE inline void EncryptPrepared(const TBlock128& input, const paths::TPathKeys& keys,
                                                      TBlock128& output)
{
    Blocks<true, 1>(&input, keys, &output);
}

TEXTCIPHER_VECTOR_ROUTINE inline void DecryptPrepared(const TBlock128& input, const paths::TPathKeys& keys,
                                                      TBlock128& output)
{
    Blocks<false, 1>(&input, keys, &output);
}

TEXTCIPHER_VECTOR_ROUTINE inline void EncryptGroupPrepared(const paths::TBlockGroup& input,
                                                           const paths::TPathKeys& keys, paths::TBlockGroup& output)
{
    Blocks<true, paths::GroupBlocks>(input.data(), keys, output.data());
}

TEXTCIPHER_VECTOR_ROUTINE inline void DecryptGroupPrepared(const paths::TBlockGroup& input,
                                                           const paths::TPathKeys& keys, paths::TBlockGroup& output)
{
    Blocks<false, paths::GroupBlocks>(input.data(), keys, output.data());
}

TEXTCIPHER_VECTOR_ROUTINE inline void EncryptOnSchedule(const TBlock128& input, const TKeySchedule128& schedule,
                                                        TBlock128& output)
{
    platform::Wiped<paths::TPathKeys> keys;
    PrepareEncryption(schedule, keys.value);
    Blocks<true, 1>(&input, keys.value, &output);
}

TEXTCIPHER_VECTOR_ROUTINE inline void DecryptOnSchedule(const TBlock128& input, const TKeySchedule128& schedule,
                                                        TBlock128& output)
{
    platform::Wiped<paths::TPathKeys> keys;
    PrepareDecryption(schedule, keys.value);
    Blocks<false, 1>(&input, keys.value, &output);
}

TEXTCIPHER_VECTOR_ROUTINE inline void Expand(const TKey128& key, TKeySchedule128& schedule)
{
    ExpandKey(key, schedule);
}

inline constexpr paths::OwnKeyRoutines OwnKeys{PrepareEncryptionKeys, PrepareDecryptionKeys, EncryptPrepared,
                                               DecryptPrepared,       EncryptGroupPrepared,  DecryptGroupPrepared};

}  // namespace entries

constexpr paths::BlockRoutines Routines(const char* name)
{
    return {name, true, entries::Expand, entries::EncryptOnSchedule, entries::DecryptOnSchedule, &entries::OwnKeys};
}

}  // namespace
}  // namespace AESCipher::vector
