// The choice on x86-64, from CPUID rows as processors report them, and on
// this processor as the compiler's own detection sees it.

#include "ProcessorX86.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace AESCipher::paths;

// ECX of CPUID leaf 1. Bit 25 says the AES instructions are there, bit 9
// SSSE3; their neighbours (24 TSC deadline, 26 XSAVE, 27 OSXSAVE, 8 TM2, 10
// CNXT-ID) say nothing about either. The rows of qemu's models are what
// qemu-x86_64 7.2 reports (cpuid_leaf1 under -cpu MODEL).
TEST(ProcessorX86, RankFromCpuidRows)
{
    struct Case {
        const char* processor;
        std::uint32_t ecx;
        const char* chosen;
    };
    // clang-format off
    const Case cases[] = {
        {"nothing reported",                0x00000000, "tables"},
        {"qemu64: SSE3, no SSSE3",          0x80002001, "tables"},
        {"Nehalem: SSSE3, no AES",          0x80982201, "vector permute (SSSE3)"},
        {"Westmere: SSSE3 and AES",         0x82982203, "AES-NI"},
        {"AES without SSSE3",               0x02000000, "AES-NI"},
        {"every bit but AES and SSSE3",     0xFDFFFDFF, "tables"},
        {"neighbours of both bits",         0x0D000500, "tables"},
        {"every bit",                       0xFFFFFFFF, "AES-NI"},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.processor);
        const auto ranked = RankX86(c.ecx);
        EXPECT_EQ(ranked[0].runnable, CpuidReportsAES(c.ecx));
        EXPECT_EQ(ranked[1].runnable, CpuidReportsSSSE3(c.ecx));
        EXPECT_TRUE(ranked[2].runnable);
        EXPECT_STREQ(FirstRunnable(ranked).name, c.chosen);
    }
}

TEST(ProcessorX86, ActiveRoutinesFollowTheProcessor)
{
    __builtin_cpu_init();
    const bool aes = __builtin_cpu_supports("aes") != 0;
    const bool ssse3 = __builtin_cpu_supports("ssse3") != 0;
    const auto candidates = Candidates();
    ASSERT_EQ(candidates.size(), 3u);
    EXPECT_EQ(candidates[0].runnable, aes);
    EXPECT_EQ(candidates[1].runnable, ssse3);
    const char* expected = aes ? "AES-NI" : ssse3 ? "vector permute (SSSE3)" : "tables";
    EXPECT_STREQ(AESCipher::BlockImplementation(), expected);
}

}  // namespace
