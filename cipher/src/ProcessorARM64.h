#pragma once

// arm64: the implementations this family builds, and the choice between
// them from what the kernel reports in AT_HWCAP.

#include "AESBlockPaths.h"

#include <array>
#include <cstdint>

namespace AESCipher::paths {

extern const BlockRoutines ARMv8Routines;       // AESBlockARMv8.cpp
extern const BlockRoutines VectorNEONRoutines;  // AESBlockVectorNEON.cpp

// Bits of AT_HWCAP on arm64 Linux: 1 is Advanced SIMD (HWCAP_ASIMD), 3 the
// AES instructions (HWCAP_AES).
constexpr bool HwcapReportsASIMD(std::uint64_t hwcap)
{
    return (hwcap & (std::uint64_t{1} << 1)) != 0;
}

constexpr bool HwcapReportsAES(std::uint64_t hwcap)
{
    return (hwcap & (std::uint64_t{1} << 3)) != 0;
}

// Best first: the AES instructions, the vector permute on Advanced SIMD's
// table lookup, the portable ones. The AES instructions work on the
// Advanced SIMD registers, so they need both.
constexpr std::array<Candidate, 4> RankARM64(std::uint64_t hwcap)
{
    return WithPortableTail<2>({{{&ARMv8Routines, HwcapReportsAES(hwcap) && HwcapReportsASIMD(hwcap)},
                                 {&VectorNEONRoutines, HwcapReportsASIMD(hwcap)}}});
}

}  // namespace AESCipher::paths
