#pragma once

// The constants of the vector-permute routines, worked out by the compiler
// from the field, and checked by it against the S-boxes before any use.
//
// GF(2^8) is taken as a degree-2 extension of its subfield GF(2^4): with t a
// root of t^2 + t + 1/a (a in GF(2^4), the polynomial irreducible), every x
// is k + a*i*t for nibbles i and k. In that form the inverse needs only
// lookups indexed by one nibble:
//   j = i + k,  io = j + 1/(1/i + a/k),  jo = i + 1/(1/j + a/k),
//   1/x = u/io + v/jo  with u = 1 + (1 + 1/a)t, v = t/a.
// A 16-entry shuffle does each lookup. An inverse of zero is 0x80, which
// stays set through the additions of nibbles and makes the next shuffle
// give zero, so x = 0 and the zero nibbles need no branch. Every linear step
// around the inverse (the change into this form, the affine map, the
// constants of MixColumns) is folded into the tables the inverse's results
// index; the affine constant goes into the round keys instead, since a
// shuffle gives zero, not a constant, at the 0x80 entries.
//
// ShiftRows moves no byte: round R keeps the state in the order of ShiftRows
// applied R times, so MixColumns rotates each column through a conjugated
// shuffle, the round keys are stored in each round's order, and one shuffle
// at the end puts the bytes back.

#include "AESTables.h"

#include <array>
#include <cstdint>

namespace AESCipher::vperm {

using Bytes16 = std::array<std::uint8_t, 16>;

inline constexpr std::uint8_t Infinity = 0x80;

namespace detail {

using tables_detail::Multiply;
using tables_detail::Rotl8;

// Inverses by the powers of the generator 3: x = 3^e has 3^(255 - e).
constexpr std::array<std::uint8_t, 256> MakeInverses()
{
    std::array<std::uint8_t, 255> powers{};
    std::uint8_t p = 1;
    for (auto& power : powers) {
        power = p;
        p = Multiply(p, 3);
    }
    std::array<std::uint8_t, 256> inverses{};
    for (int e = 0; e < 255; ++e)
        inverses[powers[e]] = powers[(255 - e) % 255];
    return inverses;
}

inline constexpr std::array<std::uint8_t, 256> Inverses = MakeInverses();

constexpr std::uint8_t Inverse(std::uint8_t x)
{
    return Inverses[x];
}

// The linear part of the S-box's affine map, and its inverse.
constexpr std::uint8_t Affine(std::uint8_t y)
{
    return static_cast<std::uint8_t>(y ^ Rotl8(y, 1) ^ Rotl8(y, 2) ^ Rotl8(y, 3) ^ Rotl8(y, 4));
}

constexpr std::uint8_t InverseAffine(std::uint8_t y)
{
    return static_cast<std::uint8_t>(Rotl8(y, 1) ^ Rotl8(y, 3) ^ Rotl8(y, 6));
}

constexpr std::uint8_t Power(std::uint8_t x, int n)
{
    std::uint8_t p = 1;
    for (int e = 0; e < n; ++e)
        p = Multiply(p, x);
    return p;
}

// A generator of the subfield's multiplicative group (3 generates the whole
// field's, of order 255 = 15 * 17); its first four powers are the nibbles'
// basis.
inline constexpr std::uint8_t SubfieldGenerator = Power(0x03, 17);

constexpr std::array<std::uint8_t, 16> MakeElements()
{
    std::array<std::uint8_t, 16> elements{};
    for (int n = 0; n < 16; ++n)
        for (int bit = 0; bit < 4; ++bit)
            if ((n >> bit & 1) != 0)
                elements[n] ^= Power(SubfieldGenerator, bit);
    return elements;
}

inline constexpr std::array<std::uint8_t, 16> Elements = MakeElements();

constexpr std::uint8_t Element(int nibble)
{
    return Elements[nibble];
}

constexpr int Nibble(std::uint8_t element)
{
    for (int n = 0; n < 16; ++n)
        if (Elements[n] == element)
            return n;
    return -1;
}

constexpr bool HasRootInSubfield(std::uint8_t c)
{
    for (int n = 0; n < 16; ++n) {
        const std::uint8_t z = Element(n);
        if ((Multiply(z, z) ^ z ^ c) == 0)
            return true;
    }
    return false;
}

// The first a for which t^2 + t + 1/a has no root in the subfield.
constexpr std::uint8_t ChooseA()
{
    for (int n = 1; n < 16; ++n)
        if (!HasRootInSubfield(Inverse(Element(n))))
            return Element(n);
    return 0;
}

inline constexpr std::uint8_t A = ChooseA();

constexpr std::uint8_t ChooseT()
{
    for (int t = 0; t < 256; ++t) {
        const auto x = static_cast<std::uint8_t>(t);
        if ((Multiply(x, x) ^ x ^ Inverse(A)) == 0)
            return x;
    }
    return 0;
}

inline constexpr std::uint8_t T = ChooseT();
inline constexpr std::uint8_t U = static_cast<std::uint8_t>(1 ^ Multiply(1 ^ Inverse(A), T));
inline constexpr std::uint8_t V = Multiply(T, Inverse(A));

// x = k + a*i*t as the byte i << 4 | k: the working form of a field element.
constexpr std::uint8_t FromWorking(int byte)
{
    return static_cast<std::uint8_t>(Element(byte & 15) ^ Multiply(Multiply(A, Element(byte >> 4)), T));
}

constexpr std::array<std::uint8_t, 256> MakeToWorking()
{
    std::array<std::uint8_t, 256> to{};
    for (int b = 0; b < 256; ++b)
        to[FromWorking(b)] = static_cast<std::uint8_t>(b);
    return to;
}

inline constexpr std::array<std::uint8_t, 256> ToWorking = MakeToWorking();

// 1/n and a/n on nibbles.
constexpr Bytes16 MakeNibbleQuotients(std::uint8_t numerator)
{
    Bytes16 table{};
    table[0] = Infinity;
    for (int n = 1; n < 16; ++n)
        table[n] = static_cast<std::uint8_t>(Nibble(Multiply(numerator, Inverse(Element(n)))));
    return table;
}

// A linear map of bytes as two shuffles, one per nibble of the input.
struct NibbleSplit {
    Bytes16 low;
    Bytes16 high;
};

template <class Map>
constexpr NibbleSplit MakeNibbleSplit(Map map)
{
    NibbleSplit split{};
    for (int n = 0; n < 16; ++n) {
        split.low[n] = map(static_cast<std::uint8_t>(n));
        split.high[n] = map(static_cast<std::uint8_t>(n << 4));
    }
    return split;
}

// The two halves of the inverse passed through a linear map: indexed by io
// and by jo, the XOR of the two is map(1/x).
struct InverseHalves {
    Bytes16 u;
    Bytes16 t;
};

template <class Map>
constexpr InverseHalves MakeInverseHalves(Map map)
{
    InverseHalves halves{};
    for (int n = 0; n < 16; ++n) {
        const std::uint8_t inverse = Inverse(Element(n));
        halves.u[n] = map(Multiply(U, inverse));
        halves.t[n] = map(Multiply(V, inverse));
    }
    return halves;
}

constexpr std::uint8_t Working(std::uint8_t x)
{
    return ToWorking[x];
}

// The S-box without its constant, times factor, in the working form.
constexpr auto SBoxTimes(std::uint8_t factor)
{
    return [factor](std::uint8_t x) { return ToWorking[Multiply(factor, Affine(x))]; };
}

// The inverse S-box times factor, in the working form after the inverse
// affine map that the next inverse S-box begins with.
constexpr auto InvSBoxTimes(std::uint8_t factor)
{
    return [factor](std::uint8_t x) { return ToWorking[InverseAffine(Multiply(factor, x))]; };
}

constexpr std::uint8_t WorkingInverseAffine(std::uint8_t x)
{
    return ToWorking[InverseAffine(x)];
}

}  // namespace detail

inline constexpr Bytes16 InverseNibbles = detail::MakeNibbleQuotients(1);
inline constexpr Bytes16 AOverNibbles = detail::MakeNibbleQuotients(detail::A);

// Into the working form: of a plaintext byte, and of a ciphertext byte
// through the inverse affine map (what the inverse S-box inverts).
inline constexpr detail::NibbleSplit EncryptInput = detail::MakeNibbleSplit(detail::Working);
inline constexpr detail::NibbleSplit DecryptInput = detail::MakeNibbleSplit(detail::WorkingInverseAffine);

// The S-box without its constant, and twice it, in the working form; then in
// bytes, for the last round.
inline constexpr detail::InverseHalves SBox1 = detail::MakeInverseHalves(detail::SBoxTimes(1));
inline constexpr detail::InverseHalves SBox2 = detail::MakeInverseHalves(detail::SBoxTimes(2));
inline constexpr detail::InverseHalves SBox3 = detail::MakeInverseHalves(detail::SBoxTimes(3));
inline constexpr detail::InverseHalves SBoxLast = detail::MakeInverseHalves(detail::Affine);

// The inverse S-box times each constant of InvMixColumns, in the working
// form after the inverse affine map; then in bytes, for the last round.
inline constexpr detail::InverseHalves InvSBox9 = detail::MakeInverseHalves(detail::InvSBoxTimes(0x09));
inline constexpr detail::InverseHalves InvSBoxB = detail::MakeInverseHalves(detail::InvSBoxTimes(0x0B));
inline constexpr detail::InverseHalves InvSBoxD = detail::MakeInverseHalves(detail::InvSBoxTimes(0x0D));
inline constexpr detail::InverseHalves InvSBoxE = detail::MakeInverseHalves(detail::InvSBoxTimes(0x0E));
inline constexpr detail::InverseHalves InvSBoxLast = detail::MakeInverseHalves([](std::uint8_t x) { return x; });

// The affine constant 0x63 as the S-box adds it, and what the inverse S-box
// adds to a ciphertext byte before its inverse affine map (0x63 through it).
inline constexpr std::uint8_t SBoxConstant = 0x63;
inline constexpr std::uint8_t InvSBoxConstant = detail::InverseAffine(SBoxConstant);

// The same scalar steps the vector routines take on each byte; the compiler
// runs them on all 256 bytes below, through both S-boxes and two of the
// products.
namespace detail {

constexpr std::uint8_t Lookup(const Bytes16& table, int index)
{
    return (index & 0x80) != 0 ? 0 : table[index & 15];
}

constexpr std::uint8_t ThroughInverse(std::uint8_t working, const InverseHalves& halves)
{
    const int k = working & 15;
    const int i = working >> 4;
    const int j = i ^ k;
    const int ak = Lookup(AOverNibbles, k);
    const int iak = Lookup(InverseNibbles, i) ^ ak;
    const int jak = Lookup(InverseNibbles, j) ^ ak;
    const int io = Lookup(InverseNibbles, iak) ^ j;
    const int jo = Lookup(InverseNibbles, jak) ^ i;
    return static_cast<std::uint8_t>(Lookup(halves.u, io) ^ Lookup(halves.t, jo));
}

constexpr std::uint8_t Through(const NibbleSplit& split, std::uint8_t x)
{
    return static_cast<std::uint8_t>(split.low[x & 15] ^ split.high[x >> 4]);
}

constexpr bool ChecksOut()
{
    if (A == 0 || T == 0)
        return false;
    for (int x = 0; x < 256; ++x) {
        const auto b = static_cast<std::uint8_t>(x);
        if (FromWorking(ToWorking[b]) != b)
            return false;
        if ((ThroughInverse(Through(EncryptInput, b), SBoxLast) ^ SBoxConstant) != tables_detail::SBox[b])
            return false;
        if (ThroughInverse(Through(DecryptInput, b) ^ Working(InvSBoxConstant), InvSBoxLast) !=
            tables_detail::InverseSBox[b])
            return false;
        const auto s = static_cast<std::uint8_t>(tables_detail::SBox[FromWorking(b)] ^ SBoxConstant);
        if (ThroughInverse(b, SBox2) != Working(Multiply(2, s)))
            return false;
        if (ThroughInverse(b, InvSBoxD) != WorkingInverseAffine(Multiply(0x0D, Inverse(FromWorking(b)))))
            return false;
    }
    return true;
}

static_assert(ChecksOut(), "the composite-field inverse does not give the S-boxes");

}  // namespace detail

// Byte permutations of a 16-byte state, as shuffle indices: entry q names
// the byte that lands at q. Bytes are numbered as in FIPS-197's blocks,
// 4 * column + row.
namespace detail {

constexpr Bytes16 Compose(const Bytes16& f, const Bytes16& g)
{
    Bytes16 h{};
    for (int q = 0; q < 16; ++q)
        h[q] = f[g[q]];
    return h;
}

constexpr Bytes16 Invert(const Bytes16& f)
{
    Bytes16 h{};
    for (int q = 0; q < 16; ++q)
        h[f[q]] = static_cast<std::uint8_t>(q);
    return h;
}

constexpr Bytes16 PowerOf(const Bytes16& f, int n)
{
    Bytes16 h{};
    for (int q = 0; q < 16; ++q)
        h[q] = static_cast<std::uint8_t>(q);
    for (int e = 0; e < n; ++e)
        h = Compose(h, f);
    return h;
}

// Row r of column c takes the byte of column c + r (ShiftRows).
constexpr Bytes16 MakeShiftRows()
{
    Bytes16 p{};
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            p[4 * c + r] = static_cast<std::uint8_t>(4 * ((c + r) % 4) + r);
    return p;
}

// Row r of a column takes row r + 1 of the same column.
constexpr Bytes16 MakeColumnRotation()
{
    Bytes16 p{};
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            p[4 * c + r] = static_cast<std::uint8_t>(4 * c + (r + 1) % 4);
    return p;
}

inline constexpr Bytes16 ShiftRows = MakeShiftRows();
inline constexpr Bytes16 InvShiftRows = Invert(ShiftRows);
inline constexpr Bytes16 ColumnRotation = MakeColumnRotation();

// Orders of the rounds of one direction: after round R the state's byte q is
// the true state's byte frame[R % 4][q]; round R's mixing rotates each
// column by one, two and three rows with forward, twice and backward of
// [R % 4].
struct Orders {
    std::array<Bytes16, 4> frame;
    std::array<Bytes16, 4> forward;
    std::array<Bytes16, 4> twice;
    std::array<Bytes16, 4> backward;
};

constexpr Orders MakeOrders(const Bytes16& shift)
{
    Orders o{};
    for (int r = 0; r < 4; ++r) {
        o.frame[r] = PowerOf(Invert(shift), r);
        o.forward[r] = Compose(Invert(o.frame[r]), Compose(ColumnRotation, o.frame[r]));
        o.twice[r] = Compose(o.forward[r], o.forward[r]);
        o.backward[r] = Invert(o.forward[r]);
    }
    return o;
}

}  // namespace detail

inline constexpr detail::Orders EncryptOrders = detail::MakeOrders(detail::ShiftRows);
inline constexpr detail::Orders DecryptOrders = detail::MakeOrders(detail::InvShiftRows);

// After ten rounds: back to the true order (the inverse of frame[10 % 4]).
inline constexpr Bytes16 EncryptOutputOrder = detail::Invert(EncryptOrders.frame[2]);
inline constexpr Bytes16 DecryptOutputOrder = detail::Invert(DecryptOrders.frame[2]);

// For the key expansion: RotWord of word 3 in every word, and the state moved
// up by one word with zeros below.
inline constexpr Bytes16 RotWord3 = {13, 14, 15, 12, 13, 14, 15, 12, 13, 14, 15, 12, 13, 14, 15, 12};
inline constexpr Bytes16 UpOneWord = {Infinity, Infinity, Infinity, Infinity, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
inline constexpr Bytes16 UpTwoWords = {Infinity, Infinity, Infinity, Infinity, Infinity, Infinity, Infinity, Infinity,
                                       0,        1,        2,        3,        4,        5,        6,        7};

constexpr Bytes16 Splat(std::uint8_t b)
{
    Bytes16 v{};
    v.fill(b);
    return v;
}

// Round constant r + 1 in byte 0 of every word.
constexpr std::array<Bytes16, 10> MakeRoundConstantWords()
{
    std::array<Bytes16, 10> words{};
    for (int r = 0; r < 10; ++r)
        for (int w = 0; w < 4; ++w)
            words[r][4 * w] = static_cast<std::uint8_t>(RoundConstants[r]);
    return words;
}

inline constexpr std::array<Bytes16, 10> RoundConstantWords = MakeRoundConstantWords();

inline constexpr Bytes16 SBoxConstants = Splat(SBoxConstant);

}  // namespace AESCipher::vperm
