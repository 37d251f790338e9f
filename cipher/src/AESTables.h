#pragma once

// The five constant tables of the AES unit, computed by the compiler from the
// field arithmetic of FIPS-197, so they exist complete before any call. They
// are not inline variables: MinGW's linker, with link-time optimisation,
// warns of the COMDAT section of one it finds no symbol for. Each file that
// reads a table at run time has its own copy; only the table routines read
// the big ones.

#include <array>
#include <bit>
#include <cstdint>

namespace AESCipher {

namespace tables_detail {

// Doubling in GF(2^8) modulo x^8 + x^4 + x^3 + x + 1.
constexpr std::uint8_t Double(std::uint8_t a)
{
    return static_cast<std::uint8_t>((a << 1) ^ ((a & 0x80) != 0 ? 0x1B : 0x00));
}

constexpr std::uint8_t Multiply(std::uint8_t a, std::uint8_t b)
{
    std::uint8_t product = 0;
    for (; b != 0; b >>= 1, a = Double(a))
        if ((b & 1) != 0)
            product ^= a;
    return product;
}

constexpr std::uint8_t Rotl8(std::uint8_t x, int n)
{
    return static_cast<std::uint8_t>((x << n) | (x >> (8 - n)));
}

// Walks the powers of the generator 3 and their inverses together, so each
// inverse comes without a search; the affine step follows.
constexpr std::array<std::uint8_t, 256> MakeSBox()
{
    std::array<std::uint8_t, 256> sbox{};
    std::uint8_t p = 1;
    std::uint8_t q = 1;
    do {
        p = static_cast<std::uint8_t>(p ^ Double(p));  // p * 3
        q ^= static_cast<std::uint8_t>(q << 1);        // q / 3
        q ^= static_cast<std::uint8_t>(q << 2);
        q ^= static_cast<std::uint8_t>(q << 4);
        if ((q & 0x80) != 0)
            q ^= 0x09;
        sbox[p] = static_cast<std::uint8_t>(q ^ Rotl8(q, 1) ^ Rotl8(q, 2) ^ Rotl8(q, 3) ^ Rotl8(q, 4) ^ 0x63);
    } while (p != 1);
    sbox[0] = 0x63;
    return sbox;
}

constexpr std::array<std::uint8_t, 256> SBox = MakeSBox();

constexpr std::array<std::uint8_t, 256> MakeInverseSBox()
{
    std::array<std::uint8_t, 256> inverse{};
    for (int x = 0; x < 256; ++x)
        inverse[SBox[x]] = static_cast<std::uint8_t>(x);
    return inverse;
}

constexpr std::array<std::uint8_t, 256> InverseSBox = MakeInverseSBox();

constexpr std::uint32_t Pack(std::uint8_t b0, std::uint8_t b1, std::uint8_t b2, std::uint8_t b3)
{
    return std::uint32_t{b0} | std::uint32_t{b1} << 8 | std::uint32_t{b2} << 16 | std::uint32_t{b3} << 24;
}

// Column 0 of a mixing matrix applied to each entry of an S-box: entry x
// holds m0*S[x] in byte 0 ... m3*S[x] in byte 3.
constexpr std::array<std::uint32_t, 256> MakeColumnTable(const std::array<std::uint8_t, 256>& box, std::uint8_t m0,
                                                         std::uint8_t m1, std::uint8_t m2, std::uint8_t m3)
{
    std::array<std::uint32_t, 256> table{};
    for (int x = 0; x < 256; ++x)
        table[x] = Pack(Multiply(box[x], m0), Multiply(box[x], m1), Multiply(box[x], m2), Multiply(box[x], m3));
    return table;
}

constexpr std::array<std::uint32_t, 30> MakeRoundConstants()
{
    std::array<std::uint32_t, 30> constants{};
    std::uint8_t power = 1;
    for (auto& constant : constants) {
        constant = power;
        power = Double(power);
    }
    return constants;
}

}  // namespace tables_detail

// Entry i (numbered from 1) is x^(i-1) in GF(2^8), in byte 0; it sits at index
// i - 1. Key expansion uses entries 1 ... 10.
constexpr std::array<std::uint32_t, 30> RoundConstants = tables_detail::MakeRoundConstants();

// 2*S[x] / S[x] / S[x] / 3*S[x] in bytes 0-3. Rotating left by 8, 16, 24 bits
// gives the other three columns of MixColumns.
constexpr std::array<std::uint32_t, 256> EncryptionTable =
    tables_detail::MakeColumnTable(tables_detail::SBox, 0x02, 0x01, 0x01, 0x03);

// S[x] in byte 0.
constexpr std::array<std::uint32_t, 256> SBoxWords =
    tables_detail::MakeColumnTable(tables_detail::SBox, 0x01, 0x00, 0x00, 0x00);

// 0E*S'[x] / 09*S'[x] / 0D*S'[x] / 0B*S'[x] for the inverse S-box S'; the
// rotations give the other columns of InvMixColumns.
constexpr std::array<std::uint32_t, 256> DecryptionTable =
    tables_detail::MakeColumnTable(tables_detail::InverseSBox, 0x0E, 0x09, 0x0D, 0x0B);

// S'[x] in byte 0.
constexpr std::array<std::uint32_t, 256> InverseSBoxWords =
    tables_detail::MakeColumnTable(tables_detail::InverseSBox, 0x01, 0x00, 0x00, 0x00);

}  // namespace AESCipher
