#pragma once

// x86-64: the implementations this family builds, and the choice between
// them from what CPUID reports.

#include "AESBlockPaths.h"

#include <array>
#include <cstdint>

namespace AESCipher::paths {

extern const BlockRoutines AESNIRoutines;        // AESBlockAESNI.cpp
extern const BlockRoutines VectorSSSE3Routines;  // AESBlockVectorSSSE3.cpp

// ECX of CPUID leaf 1: bit 25 reports the AES instructions, bit 9 SSSE3.
constexpr bool CpuidReportsAES(std::uint32_t leaf1Ecx)
{
    return (leaf1Ecx & (std::uint32_t{1} << 25)) != 0;
}

constexpr bool CpuidReportsSSSE3(std::uint32_t leaf1Ecx)
{
    return (leaf1Ecx & (std::uint32_t{1} << 9)) != 0;
}

// Best first: the AES instructions, the vector permute on SSSE3's byte
// shuffle, the tables.
constexpr std::array<Candidate, 3> RankX86(std::uint32_t leaf1Ecx)
{
    return {{{&AESNIRoutines, CpuidReportsAES(leaf1Ecx)},
             {&VectorSSSE3Routines, CpuidReportsSSSE3(leaf1Ecx)},
             {&TableRoutines, true}}};
}

}  // namespace AESCipher::paths
