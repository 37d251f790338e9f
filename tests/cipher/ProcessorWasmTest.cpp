// WebAssembly: the program runs the candidates of the module it was linked
// as, the vector permute in the SIMD module, the portable paths in both.

#include "AESBlockPaths.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace AESCipher::paths;

TEST(ProcessorWasm, TheModuleRunsItsOwnCandidates)
{
    using Names = std::vector<std::string>;
    Names names;
    for (const Candidate& candidate : Candidates()) {
        EXPECT_TRUE(candidate.runnable) << candidate.routines->name;
        names.emplace_back(candidate.routines->name);
    }
    const Names simd{"vector permute (WebAssembly SIMD)", "bitsliced", "tables"};
    const Names scalar{"bitsliced", "tables"};
    const Names& expected = TEXTCIPHER_SIMD_MODULE ? simd : scalar;
    EXPECT_EQ(names, expected);
    EXPECT_EQ(AESCipher::BlockImplementation(), expected.front());
}

}  // namespace
