#pragma once

// x86-64: the implementations this family builds, and the choice between
// them from what CPUID reports.

#include "AESBlockPaths.h"

#include <array>
#include <cstdint>

namespace AESCipher::paths {

extern const BlockRoutines VAESRoutines;         // AESBlockVAES.cpp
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

// CPUID leaf 7, subleaf 0: bit 5 of EBX reports AVX2, bit 9 of ECX the AES
// instructions on 256-bit registers (VAES).
constexpr bool CpuidReportsAVX2(std::uint32_t leaf7Ebx)
{
    return (leaf7Ebx & (std::uint32_t{1} << 5)) != 0;
}

constexpr bool CpuidReportsVAES(std::uint32_t leaf7Ecx)
{
    return (leaf7Ecx & (std::uint32_t{1} << 9)) != 0;
}

// What the choice reads: ECX of leaf 1, EBX and ECX of leaf 7 (zero where
// the processor has no leaf 7), and XCR0 (zero where it cannot be read).
struct TCpuidRows {
    std::uint32_t leaf1Ecx;
    std::uint32_t leaf7Ebx;
    std::uint32_t leaf7Ecx;
    std::uint64_t xcr0;
};

// Best first: the AES instructions on 256-bit registers, in AVX's encoding
// on 128-bit ones and in their own, the vector permute on SSSE3's byte
// shuffle in AVX's encoding and in its own, the portable ones. The VAES
// path takes a block alone with the 128-bit instructions, so it needs AES
// as well.
constexpr std::array<Candidate, 7> RankX86(const TCpuidRows& cpuid)
{
    const std::uint32_t leaf1Ecx = cpuid.leaf1Ecx;
    const std::uint64_t xcr0 = cpuid.xcr0;
    const bool aesAVX = CpuidReportsAES(leaf1Ecx) && CanRunAVX(leaf1Ecx, xcr0);
    return WithPortableTail<5>(
        {{{&VAESRoutines, aesAVX && CpuidReportsAVX2(cpuid.leaf7Ebx) && CpuidReportsVAES(cpuid.leaf7Ecx)},
          {&AESNIAVXRoutines, aesAVX},
          {&AESNIRoutines, CpuidReportsAES(leaf1Ecx)},
          {&VectorAVXRoutines, CpuidReportsSSSE3(leaf1Ecx) && CanRunAVX(leaf1Ecx, xcr0)},
          {&VectorSSSE3Routines, CpuidReportsSSSE3(leaf1Ecx)}}});
}

}  // namespace AESCipher::paths
