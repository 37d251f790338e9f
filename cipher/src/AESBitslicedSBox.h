#pragma once

// The S-box on the four bytes of a word at once as a circuit of 113 logic
// operations (J. Boyar and R. Peralta, "A new combinational logic
// minimization technique with applications to cryptology", SEA 2010), so
// that no table is indexed by a secret byte and no branch depends on one.
// Each signal of the circuit is one bit of each byte, in bits 0, 8, 16 and
// 24 of a word. The circuit never moves a bit to another position, so the
// other bits may hold anything until the result is put together.

#include <cstdint>

namespace AESCipher::bitsliced {

[[gnu::always_inline]] inline std::uint32_t SubWord(std::uint32_t word)
{
    constexpr std::uint32_t Lanes = 0x01010101u;
    // x0 is each byte's most significant bit.
    const std::uint32_t x0 = word >> 7;
    const std::uint32_t x1 = word >> 6;
    const std::uint32_t x2 = word >> 5;
    const std::uint32_t x3 = word >> 4;
    const std::uint32_t x4 = word >> 3;
    const std::uint32_t x5 = word >> 2;
    const std::uint32_t x6 = word >> 1;
    const std::uint32_t x7 = word;

    // The top linear layer.
    const std::uint32_t y14 = x3 ^ x5;
    const std::uint32_t y13 = x0 ^ x6;
    const std::uint32_t y9 = x0 ^ x3;
    const std::uint32_t y8 = x0 ^ x5;
    const std::uint32_t t0 = x1 ^ x2;
    const std::uint32_t y1 = t0 ^ x7;
    const std::uint32_t y4 = y1 ^ x3;
    const std::uint32_t y12 = y13 ^ y14;
    const std::uint32_t y2 = y1 ^ x0;
    const std::uint32_t y5 = y1 ^ x6;
    const std::uint32_t y3 = y5 ^ y8;
    const std::uint32_t t1 = x4 ^ y12;
    const std::uint32_t y15 = t1 ^ x5;
    const std::uint32_t y20 = t1 ^ x1;
    const std::uint32_t y6 = y15 ^ x7;
    const std::uint32_t y10 = y15 ^ t0;
    const std::uint32_t y11 = y20 ^ y9;
    const std::uint32_t y7 = x7 ^ y11;
    const std::uint32_t y17 = y10 ^ y11;
    const std::uint32_t y19 = y10 ^ y8;
    const std::uint32_t y16 = t0 ^ y11;
    const std::uint32_t y21 = y13 ^ y16;
    const std::uint32_t y18 = x0 ^ y16;

    // The inversion in GF(2^4)^2.
    const std::uint32_t t2 = y12 & y15;
    const std::uint32_t t3 = y3 & y6;
    const std::uint32_t t4 = t3 ^ t2;
    const std::uint32_t t5 = y4 & x7;
    const std::uint32_t t6 = t5 ^ t2;
    const std::uint32_t t7 = y13 & y16;
    const std::uint32_t t8 = y5 & y1;
    const std::uint32_t t9 = t8 ^ t7;
    const std::uint32_t t10 = y2 & y7;
    const std::uint32_t t11 = t10 ^ t7;
    const std::uint32_t t12 = y9 & y11;
    const std::uint32_t t13 = y14 & y17;
    const std::uint32_t t14 = t13 ^ t12;
    const std::uint32_t t15 = y8 & y10;
    const std::uint32_t t16 = t15 ^ t12;
    const std::uint32_t t17 = t4 ^ t14;
    const std::uint32_t t18 = t6 ^ t16;
    const std::uint32_t t19 = t9 ^ t14;
    const std::uint32_t t20 = t11 ^ t16;
    const std::uint32_t t21 = t17 ^ y20;
    const std::uint32_t t22 = t18 ^ y19;
    const std::uint32_t t23 = t19 ^ y21;
    const std::uint32_t t24 = t20 ^ y18;

    const std::uint32_t t25 = t21 ^ t22;
    const std::uint32_t t26 = t21 & t23;
    const std::uint32_t t27 = t24 ^ t26;
    const std::uint32_t t28 = t25 & t27;
    const std::uint32_t t29 = t28 ^ t22;
    const std::uint32_t t30 = t23 ^ t24;
    const std::uint32_t t31 = t22 ^ t26;
    const std::uint32_t t32 = t31 & t30;
    const std::uint32_t t33 = t32 ^ t24;
    const std::uint32_t t34 = t23 ^ t33;
    const std::uint32_t t35 = t27 ^ t33;
    const std::uint32_t t36 = t24 & t35;
    const std::uint32_t t37 = t36 ^ t34;
    const std::uint32_t t38 = t27 ^ t36;
    const std::uint32_t t39 = t29 & t38;
    const std::uint32_t t40 = t25 ^ t39;

    const std::uint32_t t41 = t40 ^ t37;
    const std::uint32_t t42 = t29 ^ t33;
    const std::uint32_t t43 = t29 ^ t40;
    const std::uint32_t t44 = t33 ^ t37;
    const std::uint32_t t45 = t42 ^ t41;
    const std::uint32_t z0 = t44 & y15;
    const std::uint32_t z1 = t37 & y6;
    const std::uint32_t z2 = t33 & x7;
    const std::uint32_t z3 = t43 & y16;
    const std::uint32_t z4 = t40 & y1;
    const std::uint32_t z5 = t29 & y7;
    const std::uint32_t z6 = t42 & y11;
    const std::uint32_t z7 = t45 & y17;
    const std::uint32_t z8 = t41 & y10;
    const std::uint32_t z9 = t44 & y12;
    const std::uint32_t z10 = t37 & y3;
    const std::uint32_t z11 = t33 & y4;
    const std::uint32_t z12 = t43 & y13;
    const std::uint32_t z13 = t40 & y5;
    const std::uint32_t z14 = t29 & y2;
    const std::uint32_t z15 = t42 & y9;
    const std::uint32_t z16 = t45 & y14;
    const std::uint32_t z17 = t41 & y8;

    // The bottom linear layer, with the affine constant as the negations.
    const std::uint32_t t46 = z15 ^ z16;
    const std::uint32_t t47 = z10 ^ z11;
    const std::uint32_t t48 = z5 ^ z13;
    const std::uint32_t t49 = z9 ^ z10;
    const std::uint32_t t50 = z2 ^ z12;
    const std::uint32_t t51 = z2 ^ z5;
    const std::uint32_t t52 = z7 ^ z8;
    const std::uint32_t t53 = z0 ^ z3;
    const std::uint32_t t54 = z6 ^ z7;
    const std::uint32_t t55 = z16 ^ z17;
    const std::uint32_t t56 = z12 ^ t48;
    const std::uint32_t t57 = t50 ^ t53;
    const std::uint32_t t58 = z4 ^ t46;
    const std::uint32_t t59 = z3 ^ t54;
    const std::uint32_t t60 = t46 ^ t57;
    const std::uint32_t t61 = z14 ^ t57;
    const std::uint32_t t62 = t52 ^ t58;
    const std::uint32_t t63 = t49 ^ t58;
    const std::uint32_t t64 = z4 ^ t59;
    const std::uint32_t t65 = t61 ^ t62;
    const std::uint32_t t66 = z1 ^ t63;
    const std::uint32_t s0 = t59 ^ t63;
    const std::uint32_t s6 = t56 ^ ~t62;
    const std::uint32_t s7 = t48 ^ ~t60;
    const std::uint32_t t67 = t64 ^ t65;
    const std::uint32_t s3 = t53 ^ t66;
    const std::uint32_t s4 = t51 ^ t66;
    const std::uint32_t s5 = t47 ^ t65;
    const std::uint32_t s1 = t64 ^ ~s3;
    const std::uint32_t s2 = t55 ^ ~t67;

    return (s0 & Lanes) << 7 | (s1 & Lanes) << 6 | (s2 & Lanes) << 5 | (s3 & Lanes) << 4 | (s4 & Lanes) << 3 |
           (s5 & Lanes) << 2 | (s6 & Lanes) << 1 | (s7 & Lanes);
}

}  // namespace AESCipher::bitsliced
