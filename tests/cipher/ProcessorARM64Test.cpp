// The choice on arm64, from AT_HWCAP rows as the kernel reports them, and in
// this process as getauxval gives it.

#include "BlockPathTest.h"
#include "ProcessorARM64.h"

#include <gtest/gtest.h>

#include <asm/hwcap.h>
#include <sys/auxv.h>

#include <cstdlib>

namespace {

using namespace AESCipher::paths;

// The kernel's own names for the two bits, against the ranking's.
TEST(ProcessorARM64, HwcapBitsAreTheKernels)
{
    EXPECT_TRUE(HwcapReportsAES(HWCAP_AES));
    EXPECT_FALSE(HwcapReportsAES(~std::uint64_t{HWCAP_AES}));
    EXPECT_TRUE(HwcapReportsASIMD(HWCAP_ASIMD));
    EXPECT_FALSE(HwcapReportsASIMD(~std::uint64_t{HWCAP_ASIMD}));
}

// Bit 3 says the AES instructions are there, bit 1 Advanced SIMD; their
// neighbours (0 FP, 2 EVTSTRM, 4 PMULL) say nothing about either. The qemu
// rows are what getauxval gives under qemu-aarch64 -cpu NAME.
TEST(ProcessorARM64, RankFromHwcapRows)
{
    struct Case {
        const char* processor;
        std::uint64_t hwcap;
        const char* chosen;
    };
    // clang-format off
    const Case cases[] = {
        {"nothing reported",                                 0x0,                "bitsliced"},
        {"Raspberry Pi 4 (Cortex-A72, no Crypto Extension)", 0x887,              "vector permute (NEON)"},
        {"qemu cortex-a53, cortex-a72: AES, PMULL, SHA",     0x8fb,              "ARMv8 AES"},
        {"qemu neoverse-n1, cortex-a76",                     0x119ffb,           "ARMv8 AES"},
        {"qemu max",                                         0xecfffffb,         "ARMv8 AES"},
        {"FP only, no Advanced SIMD",                        0x1,                "bitsliced"},
        {"AES without Advanced SIMD",                        0x8f9,              "bitsliced"},
        {"every bit but AES",                                0xFFFFFFFFFFFFFFF7, "vector permute (NEON)"},
        {"every bit but Advanced SIMD",                      0xFFFFFFFFFFFFFFFD, "bitsliced"},
        {"neighbours of both bits",                          0x15,               "bitsliced"},
        {"every bit",                                        0xFFFFFFFFFFFFFFFF, "ARMv8 AES"},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.processor);
        const auto ranked = RankARM64(c.hwcap);
        EXPECT_EQ(testsupport::NamedCandidate(ranked, "ARMv8 AES").routines, &ARMv8Routines);
        EXPECT_EQ(testsupport::NamedCandidate(ranked, "vector permute (NEON)").routines, &VectorNEONRoutines);
        EXPECT_TRUE(testsupport::NamedCandidate(ranked, "bitsliced").runnable);
        EXPECT_EQ(ranked.back().routines, &TableRoutines);
        EXPECT_STREQ(FirstRunnable(ranked).name, c.chosen);
    }
}

// Under qemu-aarch64 every CPU model reports AES; the tests
// ArmStandInHwcap-* run this again with other rows in AT_HWCAP
// (tests/arm64), which must then be what getauxval gives.
TEST(ProcessorARM64, ActiveRoutinesFollowTheProcessor)
{
    const unsigned long hwcap = getauxval(AT_HWCAP);
    if (const char* row = std::getenv("TEXTCIPHER_TEST_HWCAP")) {
        ASSERT_EQ(hwcap, std::strtoul(row, nullptr, 0)) << "the stand-in for AT_HWCAP is not loaded";
    }
    const bool asimd = (hwcap & HWCAP_ASIMD) != 0;
    const bool aes = asimd && (hwcap & HWCAP_AES) != 0;
    const auto candidates = Candidates();
    EXPECT_EQ(testsupport::NamedCandidate(candidates, "ARMv8 AES").runnable, aes);
    EXPECT_EQ(testsupport::NamedCandidate(candidates, "vector permute (NEON)").runnable, asimd);
    const char* expected = aes ? "ARMv8 AES" : asimd ? "vector permute (NEON)" : "bitsliced";
    EXPECT_STREQ(AESCipher::BlockImplementation(), expected) << "AT_HWCAP " << std::hex << hwcap;
}

}  // namespace
