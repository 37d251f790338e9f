#pragma once

// x86-64: the implementations this family builds, and the choice between
// them from what CPUID reports.

#include "AESBlockPaths.h"

#include <array>
#include <cstdint>

namespace AESCipher::paths {

extern const BlockRoutines AESNIAVXRoutines;     // AESBlockAESNIAVX.cpp
extern const BlockRoutines AESNIRoutines;        // AESBlockAESNI.cpp
extern const BlockRoutines VectorAVXRoutines;    // AESBlockVectorAVX.cpp
extern const BlockRoutines VectorSSSE3Routines;  // AESBlockVectorSSSE3.cpp

// ECX of CPUID leaf 1: bit 25 reports the AES instructions, bit 9 SSSE3,
// bit 28 AVX and bit 27 that the system enabled XGETBV.
constexpr bool CpuidReportsAES(std::uint32_t leaf1Ecx)
{
    return (leaf1Ecx & (std::uint32_t{1} << 25)) != 0;
}

constexpr bool CpuidReportsSSSE3(std::uint32_t leaf1Ecx)
{
    return (leaf1Ecx & (std::uint32_t{1} << 9)) != 0;
}

constexpr bool CpuidReportsXGETBV(std::uint32_t leaf1Ecx)
{
    return (leaf1Ecx & (std::uint32_t{1} << 27)) != 0;
}

// AVX runs where the processor has it and the system saves the vector
// registers' SSE and AVX state (bits 1 and 2 of XCR0, which XGETBV reads).
constexpr bool CanRunAVX(std::uint32_t leaf1Ecx, std::uint64_t xcr0)
{
    return (leaf1Ecx & (std::uint32_t{1} << 28)) != 0 && CpuidReportsXGETBV(leaf1Ecx) && (xcr0 & 0x6) == 0x6;
}

// Best first: the AES instructions in AVX's encoding and in their own, the
// vector permute on SSSE3's byte shuffle in AVX's encoding and in its own,
// the portable ones.
constexpr std::array<Candidate, 6> RankX86(std::uint32_t leaf1Ecx, std::uint64_t xcr0)
{
    return WithPortableTail<4>({{{&AESNIAVXRoutines, CpuidReportsAES(leaf1Ecx) && CanRunAVX(leaf1Ecx, xcr0)},
                                 {&AESNIRoutines, CpuidReportsAES(leaf1Ecx)},
                                 {&VectorAVXRoutines, CpuidReportsSSSE3(leaf1Ecx) && CanRunAVX(leaf1Ecx, xcr0)},
                                 {&VectorSSSE3Routines, CpuidReportsSSSE3(leaf1Ecx)}}});
}

}  // namespace AESCipher::paths
