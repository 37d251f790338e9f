#pragma once

// Block tests run over each implementation of the block routines by name:
// a TEST_P on a fixture derived from BlockPathTest, instantiated with
// INSTANTIATE_BLOCK_PATHS. The AES-NI cases are skipped on a processor
// without the AES instructions.

#include "AESBlockPaths.h"

#include <gtest/gtest.h>

#include <string>

namespace testsupport {

class BlockPathTest : public ::testing::TestWithParam<AESCipher::paths::BlockPath> {
protected:
    void SetUp() override
    {
        using namespace AESCipher::paths;
        if (GetParam() == BlockPath::AESNI && ActiveRoutines().path != BlockPath::AESNI)
            GTEST_SKIP() << "this processor has no AES instructions";
    }

    void Encrypt(const AESCipher::TBlock128& input, const AESCipher::TKeySchedule128& schedule,
                 AESCipher::TBlock128& output) const
    {
        AESCipher::paths::RoutinesOf(GetParam()).encrypt(input, schedule, output);
    }
    void Decrypt(const AESCipher::TBlock128& input, const AESCipher::TKeySchedule128& schedule,
                 AESCipher::TBlock128& output) const
    {
        AESCipher::paths::RoutinesOf(GetParam()).decrypt(input, schedule, output);
    }
};

inline std::string BlockPathName(const ::testing::TestParamInfo<AESCipher::paths::BlockPath>& info)
{
    return info.param == AESCipher::paths::BlockPath::AESNI ? "AESNI" : "Tables";
}

}  // namespace testsupport

#define INSTANTIATE_BLOCK_PATHS(Suite)                                                                            \
    INSTANTIATE_TEST_SUITE_P(                                                                                     \
        Paths, Suite, ::testing::Values(AESCipher::paths::BlockPath::Tables, AESCipher::paths::BlockPath::AESNI), \
        ::testsupport::BlockPathName)
