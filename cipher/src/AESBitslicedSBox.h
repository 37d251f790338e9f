#pragma once

// The S-box as a circuit of 113 logic operations (J. Boyar and R. Peralta, "A
// new combinational logic minimization technique with applications to
// cryptology", SEA 2010), so that no table is indexed by a secret byte and
// no branch depends on one. The circuit is written once on signals of any
// word type, each signal one bit of every byte the word holds: the key
// expansion packs four bytes into a 32-bit word, the bitsliced block routines
// a plane of 64 bytes into a 64-bit one. The circuit never moves a bit to
// another position, so what a signal holds beyond its bytes may be anything.
// The inverse S-box is its inversion between linear layers of its own.

#include <cstdint>

namespace AESCipher::bitsliced {

// What the inversion in GF(2^4)^2 takes from a top linear layer and gives
// to a bottom one: the forward and the inverse S-box share it.
template <class Word>
struct TopSignals {
    Word x7, y1, y2, y3, y4, y5, y6, y7, y8, y9, y10, y11, y12, y13, y14, y15, y16, y17, y18, y19, y20, y21;
};

template <class Word>
struct Products {
    Word z0, z1, z2, z3, z4, z5, z6, z7, z8, z9, z10, z11, z12, z13, z14, z15, z16, z17;
};

template <class Word>
[[gnu::always_inline]] inline Products<Word> Inversion(const TopSignals<Word>& y)
{
    Products<Word> p;
    const Word t2 = y.y12 & y.y15;
    const Word t3 = y.y3 & y.y6;
    const Word t4 = t3 ^ t2;
    const Word t5 = y.y4 & y.x7;
    const Word t6 = t5 ^ t2;
    const Word t7 = y.y13 & y.y16;
    const Word t8 = y.y5 & y.y1;
    const Word t9 = t8 ^ t7;
    const Word t10 = y.y2 & y.y7;
    const Word t11 = t10 ^ t7;
    const Word t12 = y.y9 & y.y11;
    const Word t13 = y.y14 & y.y17;
    const Word t14 = t13 ^ t12;
    const Word t15 = y.y8 & y.y10;
    const Word t16 = t15 ^ t12;
    const Word t17 = t4 ^ t14;
    const Word t18 = t6 ^ t16;
    const Word t19 = t9 ^ t14;
    const Word t20 = t11 ^ t16;
    const Word t21 = t17 ^ y.y20;
    const Word t22 = t18 ^ y.y19;
    const Word t23 = t19 ^ y.y21;
    const Word t24 = t20 ^ y.y18;

    const Word t25 = t21 ^ t22;
    const Word t26 = t21 & t23;
    const Word t27 = t24 ^ t26;
    const Word t28 = t25 & t27;
    const Word t29 = t28 ^ t22;
    const Word t30 = t23 ^ t24;
    const Word t31 = t22 ^ t26;
    const Word t32 = t31 & t30;
    const Word t33 = t32 ^ t24;
    const Word t34 = t23 ^ t33;
    const Word t35 = t27 ^ t33;
    const Word t36 = t24 & t35;
    const Word t37 = t36 ^ t34;
    const Word t38 = t27 ^ t36;
    const Word t39 = t29 & t38;
    const Word t40 = t25 ^ t39;

    const Word t41 = t40 ^ t37;
    const Word t42 = t29 ^ t33;
    const Word t43 = t29 ^ t40;
    const Word t44 = t33 ^ t37;
    const Word t45 = t42 ^ t41;
    p.z0 = t44 & y.y15;
    p.z1 = t37 & y.y6;
    p.z2 = t33 & y.x7;
    p.z3 = t43 & y.y16;
    p.z4 = t40 & y.y1;
    p.z5 = t29 & y.y7;
    p.z6 = t42 & y.y11;
    p.z7 = t45 & y.y17;
    p.z8 = t41 & y.y10;
    p.z9 = t44 & y.y12;
    p.z10 = t37 & y.y3;
    p.z11 = t33 & y.y4;
    p.z12 = t43 & y.y13;
    p.z13 = t40 & y.y5;
    p.z14 = t29 & y.y2;
    p.z15 = t42 & y.y9;
    p.z16 = t45 & y.y14;
    p.z17 = t41 & y.y8;
    return p;
}

// in[i] and out[i] hold bit i (1 << i) of each byte.
template <class Word>
[[gnu::always_inline]] inline void SBox(const Word (&in)[8], Word (&out)[8])
{
    // x0 is each byte's most significant bit.
    const Word x0 = in[7];
    const Word x1 = in[6];
    const Word x2 = in[5];
    const Word x3 = in[4];
    const Word x4 = in[3];
    const Word x5 = in[2];
    const Word x6 = in[1];
    const Word x7 = in[0];

    // The top linear layer.
    const Word y14 = x3 ^ x5;
    const Word y13 = x0 ^ x6;
    const Word y9 = x0 ^ x3;
    const Word y8 = x0 ^ x5;
    const Word t0 = x1 ^ x2;
    const Word y1 = t0 ^ x7;
    const Word y4 = y1 ^ x3;
    const Word y12 = y13 ^ y14;
    const Word y2 = y1 ^ x0;
    const Word y5 = y1 ^ x6;
    const Word y3 = y5 ^ y8;
    const Word t1 = x4 ^ y12;
    const Word y15 = t1 ^ x5;
    const Word y20 = t1 ^ x1;
    const Word y6 = y15 ^ x7;
    const Word y10 = y15 ^ t0;
    const Word y11 = y20 ^ y9;
    const Word y7 = x7 ^ y11;
    const Word y17 = y10 ^ y11;
    const Word y19 = y10 ^ y8;
    const Word y16 = t0 ^ y11;
    const Word y21 = y13 ^ y16;
    const Word y18 = x0 ^ y16;

    // The inversion in GF(2^4)^2.
    const auto [z0, z1, z2, z3, z4, z5, z6, z7, z8, z9, z10, z11, z12, z13, z14, z15, z16, z17] = Inversion<Word>(
        {x7, y1, y2, y3, y4, y5, y6, y7, y8, y9, y10, y11, y12, y13, y14, y15, y16, y17, y18, y19, y20, y21});

    // The bottom linear layer, with the affine constant as the negations.
    const Word t46 = z15 ^ z16;
    const Word t47 = z10 ^ z11;
    const Word t48 = z5 ^ z13;
    const Word t49 = z9 ^ z10;
    const Word t50 = z2 ^ z12;
    const Word t51 = z2 ^ z5;
    const Word t52 = z7 ^ z8;
    const Word t53 = z0 ^ z3;
    const Word t54 = z6 ^ z7;
    const Word t55 = z16 ^ z17;
    const Word t56 = z12 ^ t48;
    const Word t57 = t50 ^ t53;
    const Word t58 = z4 ^ t46;
    const Word t59 = z3 ^ t54;
    const Word t60 = t46 ^ t57;
    const Word t61 = z14 ^ t57;
    const Word t62 = t52 ^ t58;
    const Word t63 = t49 ^ t58;
    const Word t64 = z4 ^ t59;
    const Word t65 = t61 ^ t62;
    const Word t66 = z1 ^ t63;
    const Word s0 = t59 ^ t63;
    const Word s6 = t56 ^ ~t62;
    const Word s7 = t48 ^ ~t60;
    const Word t67 = t64 ^ t65;
    const Word s3 = t53 ^ t66;
    const Word s4 = t51 ^ t66;
    const Word s5 = t47 ^ t65;
    const Word s1 = t64 ^ ~s3;
    const Word s2 = t55 ^ ~t67;

    out[7] = s0;
    out[6] = s1;
    out[5] = s2;
    out[4] = s3;
    out[3] = s4;
    out[2] = s5;
    out[1] = s6;
    out[0] = s7;
}

// The inverse S-box on an input that already holds the affine constant 0x63
// (the decryption round keys carry it): y -> (L^-1 y)^-1, L the linear part
// of the S-box's affine map. L^-1 is folded into the top linear layer, and
// into the bottom one in place of L, so the inverse costs the inversion and
// two linear layers of 29 and 35 XORs (found by a greedy search for shared
// terms), where the S-box between two copies of the inverse affine map
// cost 36 operations more.
template <class Word>
[[gnu::always_inline]] inline void InvSBoxOffset(const Word (&in)[8], Word (&out)[8])
{
    const Word v0 = in[0];
    const Word v1 = in[1];
    const Word v2 = in[2];
    const Word v3 = in[3];
    const Word v4 = in[4];
    const Word v5 = in[5];
    const Word v6 = in[6];
    const Word v7 = in[7];

    // The top linear layer after A^-1.
    const Word y5 = v4 ^ v6;
    const Word u0 = v0 ^ v1;
    const Word y9 = v3 ^ v4;
    const Word u1 = v3 ^ v6;
    const Word u2 = v2 ^ v7;
    const Word y4 = y5 ^ u0;
    const Word y8 = v6 ^ v7;
    const Word u3 = v5 ^ y5;
    const Word y2 = u0 ^ u1;
    const Word y6 = v7 ^ y5;
    const Word y1 = v0 ^ y9;
    const Word y7 = v5 ^ y4;
    const Word u4 = v1 ^ v2;
    const Word y17 = y9 ^ u4;
    const Word u5 = v0 ^ v7;
    const Word y11 = u2 ^ y4;
    const Word y3 = v4 ^ v7;
    const Word u6 = v5 ^ u1;
    const Word y16 = v1 ^ u6;
    const Word x7 = v5 ^ u2;
    const Word y12 = u0 ^ y8;
    const Word y15 = v2 ^ u3;
    const Word y20 = u2 ^ y2;
    const Word y21 = v0 ^ u3;
    const Word y19 = v0 ^ v3;
    const Word y10 = u1 ^ u5;
    const Word y18 = v5 ^ y9;
    const Word y14 = v3 ^ y6;
    const Word y13 = u0 ^ y9;

    const auto [z0, z1, z2, z3, z4, z5, z6, z7, z8, z9, z10, z11, z12, z13, z14, z15, z16, z17] = Inversion<Word>(
        {x7, y1, y2, y3, y4, y5, y6, y7, y8, y9, y10, y11, y12, y13, y14, y15, y16, y17, y18, y19, y20, y21});

    // The bottom linear layer, then A^-1.
    const Word w0 = z6 ^ z15;
    const Word w1 = z13 ^ w0;
    const Word w2 = z12 ^ w1;
    const Word w3 = z16 ^ w2;
    const Word w4 = z3 ^ z4;
    const Word w5 = z8 ^ w3;
    const Word w6 = z2 ^ z10;
    const Word w7 = z1 ^ w4;
    const Word w8 = z4 ^ z5;
    const Word w9 = z9 ^ z17;
    const Word w10 = z8 ^ w6;
    const Word w11 = z14 ^ w10;
    const Word w12 = z0 ^ w5;
    const Word w13 = w7 ^ w11;
    const Word w14 = z11 ^ w13;
    const Word w15 = z16 ^ w0;
    const Word w16 = z1 ^ w8;
    const Word w17 = z0 ^ w8;
    const Word w18 = z17 ^ w2;
    const Word w19 = w1 ^ w9;
    const Word w20 = z12 ^ w15;
    const Word w21 = z3 ^ w5;
    const Word w22 = z15 ^ w9;
    const Word w23 = w6 ^ w18;
    const Word w24 = z7 ^ z11;
    const Word w25 = z7 ^ w3;
    const Word w26 = w23 ^ w24;
    const Word o6 = w13 ^ w19;
    const Word o7 = z5 ^ w21;
    const Word o2 = w12 ^ w16;
    const Word o4 = z2 ^ w12;
    const Word o0 = z11 ^ w22;
    const Word o1 = w4 ^ w25;
    const Word o5 = w14 ^ w20;
    const Word o3 = w17 ^ w26;

    out[0] = o0;
    out[1] = o1;
    out[2] = o2;
    out[3] = o3;
    out[4] = o4;
    out[5] = o5;
    out[6] = o6;
    out[7] = o7;
}

// The S-box on the four bytes of a word at once: each signal in bits 0, 8,
// 16 and 24 of a word, the other bits left to hold anything until the result
// is put together.
[[gnu::always_inline]] inline std::uint32_t SubWord(std::uint32_t word)
{
    constexpr std::uint32_t Lanes = 0x01010101u;
    const std::uint32_t in[8] = {word, word >> 1, word >> 2, word >> 3, word >> 4, word >> 5, word >> 6, word >> 7};
    std::uint32_t out[8];
    SBox(in, out);
    std::uint32_t result = 0;
    for (int i = 0; i < 8; ++i)
        result |= (out[i] & Lanes) << i;
    return result;
}

}  // namespace AESCipher::bitsliced
