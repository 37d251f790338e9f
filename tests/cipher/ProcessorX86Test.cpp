// The choice on x86-64, from CPUID rows as processors report them, and on
// this processor as the compiler's own detection sees it.

#include "BlockPathTest.h"
#include "ProcessorX86.h"
#include "UpperHalves.h"

#include <cpuid.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace {

using namespace AESCipher::paths;

// ECX of CPUID leaf 1, EBX and ECX of leaf 7, and XCR0. Bit 25 of leaf 1
// says the AES instructions are there, bit 9 SSSE3, bit 28 AVX and bit 27
// that XCR0 can be read, whose bits 1 and 2 say the system saves the SSE
// and AVX state; bit 5 of leaf 7's EBX says AVX2, bit 9 of its ECX VAES.
// Their neighbours (24 TSC deadline, 26 XSAVE, 8 TM2, 10 CNXT-ID, 29 F16C;
// in leaf 7 4 HLE, 6 FDP_EXCPTN_ONLY, 8 GFNI, 10 VPCLMULQDQ) say nothing.
// The rows of qemu's models are what qemu-x86_64 7.2 reports (cpuid_leaf1
// under -cpu MODEL, XCR0 7 where the model has AVX); "EPYC family 26" is
// the AMD processor these were written on.
TEST(ProcessorX86, RankFromCpuidRows)
{
    struct Case {
        const char* processor;
        std::uint32_t ecx;
        std::uint32_t leaf7Ebx;
        std::uint32_t leaf7Ecx;
        std::uint64_t xcr0;
        const char* chosen;
    };
    // clang-format off
    const Case cases[] = {
        {"nothing reported",                        0x00000000, 0x00000000, 0x00000000, 0x0, "bitsliced"},
        {"qemu64: SSE3, no SSSE3",                  0x80002001, 0x00000000, 0x00000000, 0x0, "bitsliced"},
        {"Nehalem: SSSE3, no AES",                  0x80982201, 0x00000000, 0x00000000, 0x0, "vector permute (SSSE3)"},
        {"Westmere: SSSE3 and AES",                 0x82982203, 0x00000000, 0x00000000, 0x0, "AES-NI"},
        {"SandyBridge,-aes: AVX, no AES",           0x9C982203, 0x00000000, 0x00000000, 0x7, "vector permute (AVX)"},
        {"SandyBridge: AVX and AES",                0x9E982203, 0x00000000, 0x00000000, 0x7, "AES-NI (AVX)"},
        {"AVX, but the system saves no AVX state",  0x9C982203, 0x00000000, 0x00000000, 0x3, "vector permute (SSSE3)"},
        {"AVX, but XCR0 cannot be read",            0x94982203, 0x00000000, 0x00000000, 0x7, "vector permute (SSSE3)"},
        {"AES and AVX, no AVX state",               0x9E982203, 0x00000000, 0x00000000, 0x3, "AES-NI"},
        {"AES and AVX, XCR0 cannot be read",        0x96982203, 0x00000000, 0x00000000, 0x7, "AES-NI"},
        {"AES and AVX state, but no AVX",           0x0E982203, 0x00000000, 0x00000000, 0x7, "AES-NI"},
        {"AVX without SSSE3",                       0x18000000, 0x00000000, 0x00000000, 0x7, "bitsliced"},
        {"AES without SSSE3",                       0x02000000, 0x00000000, 0x00000000, 0x7, "AES-NI"},
        {"AES and AVX without SSSE3",               0x1A000000, 0x00000000, 0x00000000, 0x7, "AES-NI (AVX)"},
        {"Skylake-Server: AVX2, no VAES",           0xFED83203, 0x019803A9, 0x00000008, 0x7, "AES-NI (AVX)"},
        {"Icelake-Server: VAES and AVX2",           0xFED83203, 0x019803A9, 0x0001020C, 0x7, "VAES (AVX2)"},
        {"EPYC family 26: VAES and AVX2",           0xFFFA3203, 0x219C07AB, 0x0040069C, 0xE7, "VAES (AVX2)"},
        {"VAES and AVX2, no AVX state",             0xFED83203, 0x019803A9, 0x0001020C, 0x3, "AES-NI"},
        {"VAES and AVX2, XCR0 cannot be read",      0xF6D83203, 0x019803A9, 0x0001020C, 0x7, "AES-NI"},
        {"VAES and AVX2, but no AVX",               0xEED83203, 0x019803A9, 0x0001020C, 0x7, "AES-NI"},
        {"VAES, no AVX2",                           0xFED83203, 0x01980389, 0x0001020C, 0x7, "AES-NI (AVX)"},
        {"VAES and AVX2, no AES",                   0xFCD83203, 0x019803A9, 0x0001020C, 0x7, "vector permute (AVX)"},
        {"every bit but AES and SSSE3",             0xFDFFFDFF, 0xFFFFFFFF, 0xFFFFFFFF, 0x7, "bitsliced"},
        {"every bit but VAES",                      0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFDFF, 0x7, "AES-NI (AVX)"},
        {"every bit but AVX2",                      0xFFFFFFFF, 0xFFFFFFDF, 0xFFFFFFFF, 0x7, "AES-NI (AVX)"},
        {"neighbours of every bit",                 0x25000500, 0x00000050, 0x00000500, 0x7, "bitsliced"},
        {"every bit",                               0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0x7, "VAES (AVX2)"},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.processor);
        const auto ranked = RankX86({c.ecx, c.leaf7Ebx, c.leaf7Ecx, c.xcr0});
        EXPECT_EQ(testsupport::NamedCandidate(ranked, "AES-NI").runnable, CpuidReportsAES(c.ecx));
        EXPECT_EQ(testsupport::NamedCandidate(ranked, "vector permute (SSSE3)").runnable, CpuidReportsSSSE3(c.ecx));
        EXPECT_TRUE(testsupport::NamedCandidate(ranked, "bitsliced").runnable);
        EXPECT_EQ(ranked.front().routines, &VAESRoutines);
        EXPECT_EQ(ranked.back().routines, &TableRoutines);
        EXPECT_STREQ(FirstRunnable(ranked).name, c.chosen);
    }
}

TEST(ProcessorX86, ActiveRoutinesFollowTheProcessor)
{
    __builtin_cpu_init();
    const bool aes = __builtin_cpu_supports("aes") != 0;
    const bool ssse3 = __builtin_cpu_supports("ssse3") != 0;
    // The compiler's detection of AVX asks XCR0 too.
    const bool avx = __builtin_cpu_supports("avx") != 0;
    // Clang 14's detection knows no VAES: that bit is read from CPUID here.
    unsigned int eax = 0, ebx = 0, ecx = 0, edx = 0;
    const bool vaes = __get_cpuid_count(7, 0, &eax, &ebx, &ecx, &edx) != 0 && (ecx & (1U << 9)) != 0 &&
                      __builtin_cpu_supports("avx2") != 0;
    const auto candidates = Candidates();
    using testsupport::NamedCandidate;
    EXPECT_EQ(NamedCandidate(candidates, "VAES (AVX2)").runnable, aes && avx && vaes);
    EXPECT_EQ(NamedCandidate(candidates, "AES-NI (AVX)").runnable, aes && avx);
    EXPECT_EQ(NamedCandidate(candidates, "AES-NI").runnable, aes);
    EXPECT_EQ(NamedCandidate(candidates, "vector permute (AVX)").runnable, ssse3 && avx);
    EXPECT_EQ(NamedCandidate(candidates, "vector permute (SSSE3)").runnable, ssse3);
    const char* expected = aes && avx && vaes ? "VAES (AVX2)"
                           : aes && avx       ? "AES-NI (AVX)"
                           : aes              ? "AES-NI"
                           : ssse3 && avx     ? "vector permute (AVX)"
                           : ssse3            ? "vector permute (SSSE3)"
                                              : "bitsliced";
    EXPECT_STREQ(AESCipher::BlockImplementation(), expected);
}

// The AES instructions in AVX's encoding clear the upper halves that other
// code left set, in every routine a stream may call, since the few registers
// they write would leave the rest set for the streams' copies in the older
// encoding; so do the VAES routines, which set them themselves. In their
// own encoding they leave them as they were, which shows that the check
// sees what is left.
TEST(ProcessorX86, AESInAVXEncodingClearsTheUpperHalves)
{
    if (!testsupport::HasUpperHalves() || __builtin_cpu_supports("aes") == 0)
        GTEST_SKIP() << "this processor lacks AVX or the AES instructions";
    // The VAES routines where this processor can run them.
    const bool vaes = testsupport::NamedCandidate(Candidates(), "VAES (AVX2)").runnable;
    struct Buffers {
        AESCipher::TKey128 key{};
        AESCipher::TKeySchedule128 schedule{};
        TPathKeys keys{};
        AESCipher::TBlock128 block{};
        AESCipher::TBlock128 out{};
        TBlockGroup group{};
        TBlockGroup groupOut{};
        TWideGroup wide{};
        TWideGroup wideOut{};
    } buffers;
    using Call = void (*)(const BlockRoutines& path, Buffers& b);
    const std::pair<const char*, Call> calls[] = {
        {"expand", [](const BlockRoutines& path, Buffers& b) { path.expand(b.key, b.schedule); }},
        {"encrypt", [](const BlockRoutines& path, Buffers& b) { path.encrypt(b.block, b.schedule, b.out); }},
        {"decrypt", [](const BlockRoutines& path, Buffers& b) { path.decrypt(b.block, b.schedule, b.out); }},
        {"own encrypt", [](const BlockRoutines& path, Buffers& b) { path.own->encrypt(b.block, b.keys, b.out); }},
        {"own decrypt", [](const BlockRoutines& path, Buffers& b) { path.own->decrypt(b.block, b.keys, b.out); }},
        {"encrypt group",
         [](const BlockRoutines& path, Buffers& b) { path.own->encryptGroup(b.group, b.keys, b.groupOut); }},
        {"decrypt group",
         [](const BlockRoutines& path, Buffers& b) { path.own->decryptGroup(b.group, b.keys, b.groupOut); }},
        {"encrypt eight",
         [](const BlockRoutines& path, Buffers& b) { path.own->encryptWide(b.wide, b.keys, b.wideOut); }},
        {"decrypt eight",
         [](const BlockRoutines& path, Buffers& b) { path.own->decryptWide(b.wide, b.keys, b.wideOut); }},
    };
    for (const auto& [path, cleared] :
         {std::pair{&VAESRoutines, true}, std::pair{&AESNIAVXRoutines, true}, std::pair{&AESNIRoutines, false}}) {
        SCOPED_TRACE(path->name);
        if (path == &VAESRoutines && !vaes)
            continue;
        ASSERT_NE(path->own, nullptr);
        ASSERT_NE(path->own->encryptWide, nullptr);
        ASSERT_NE(path->own->decryptWide, nullptr);
        for (const auto& [what, call] : calls) {
            testsupport::SetUpperHalves();
            call(*path, buffers);
            const bool left = testsupport::AnyUpperHalfSet();
            EXPECT_EQ(left, !cleared) << what;
        }
    }
}

}  // namespace
