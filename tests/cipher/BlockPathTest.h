#pragma once

// Block tests run over each implementation of the block routines: a TEST_P
// on a fixture derived from BlockPathTest, instantiated with
// INSTANTIATE_BLOCK_PATHS. The hardware cases are skipped where the
// processor has no AES instructions.

#include "AESBlockPaths.h"

#include <gtest/gtest.h>

#include <string>

namespace testsupport {

enum class BlockPath { Tables, Hardware };

class BlockPathTest : public ::testing::TestWithParam<BlockPath> {
protected:
    void SetUp() override
    {
        routines_ =
            GetParam() == BlockPath::Tables ? &AESCipher::paths::TableRoutines : AESCipher::paths::HardwareRoutines();
        if (routines_ == nullptr)
            GTEST_SKIP() << "this processor has no AES instructions";
    }

    void Encrypt(const AESCipher::TBlock128& input, const AESCipher::TKeySchedule128& schedule,
                 AESCipher::TBlock128& output) const
    {
        routines_->encrypt(input, schedule, output);
    }
    void Decrypt(const AESCipher::TBlock128& input, const AESCipher::TKeySchedule128& schedule,
                 AESCipher::TBlock128& output) const
    {
        routines_->decrypt(input, schedule, output);
    }

private:
    const AESCipher::paths::BlockRoutines* routines_ = nullptr;
};

inline std::string BlockPathName(const ::testing::TestParamInfo<BlockPath>& info)
{
    return info.param == BlockPath::Hardware ? "Hardware" : "Tables";
}

}  // namespace testsupport

#define INSTANTIATE_BLOCK_PATHS(Suite)                                                                                \
    INSTANTIATE_TEST_SUITE_P(Paths, Suite,                                                                            \
                             ::testing::Values(::testsupport::BlockPath::Tables, ::testsupport::BlockPath::Hardware), \
                             ::testsupport::BlockPathName)
