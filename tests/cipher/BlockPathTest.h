#pragma once

// Tests run over every implementation built for this processor family: a
// TEST_P on a fixture derived from BlockPathTest, instantiated with
// INSTANTIATE_BLOCK_PATHS. An implementation this processor cannot run is
// skipped, and says so.

#include "AESBlockPaths.h"
#include "PathName.h"

#include <gtest/gtest.h>

#include <ostream>
#include <span>
#include <string>
#include <string_view>

namespace AESCipher::paths {

// A failing case names its path.
inline void PrintTo(const Candidate& candidate, std::ostream* out)
{
    *out << candidate.routines->name << (candidate.runnable ? "" : " (not runnable here)");
}

}  // namespace AESCipher::paths

namespace testsupport {

class BlockPathTest : public ::testing::TestWithParam<AESCipher::paths::Candidate> {
protected:
    void SetUp() override
    {
        if (!GetParam().runnable)
            GTEST_SKIP() << "this processor cannot run " << GetParam().routines->name;
    }

    const AESCipher::paths::BlockRoutines& Path() const { return *GetParam().routines; }

    void Expand(const AESCipher::TKey128& key, AESCipher::TKeySchedule128& schedule) const
    {
        Path().expand(key, schedule);
    }
    void ExpandDecryption(const AESCipher::TKey128& key, AESCipher::TKeySchedule128& schedule) const
    {
        Path().expand(key, schedule);
        AESCipher::ConvertToDecryptionKey(schedule);
    }
    void Encrypt(const AESCipher::TBlock128& input, const AESCipher::TKeySchedule128& schedule,
                 AESCipher::TBlock128& output) const
    {
        Path().encrypt(input, schedule, output);
    }
    void Decrypt(const AESCipher::TBlock128& input, const AESCipher::TKeySchedule128& schedule,
                 AESCipher::TBlock128& output) const
    {
        Path().decrypt(input, schedule, output);
    }
};

// The candidate of that name in a ranked list; a test that asks for one the
// list has not fails.
inline AESCipher::paths::Candidate NamedCandidate(std::span<const AESCipher::paths::Candidate> ranked,
                                                  std::string_view name)
{
    for (const AESCipher::paths::Candidate& candidate : ranked)
        if (name == candidate.routines->name)
            return candidate;
    ADD_FAILURE() << "no implementation named " << name;
    return {&AESCipher::paths::TableRoutines, false};
}

inline std::string BlockPathName(const ::testing::TestParamInfo<AESCipher::paths::Candidate>& info)
{
    return PathName(info.param.routines->name);
}

}  // namespace testsupport

#define INSTANTIATE_BLOCK_PATHS(Suite)                                                          \
    INSTANTIATE_TEST_SUITE_P(Paths, Suite, ::testing::ValuesIn(AESCipher::paths::Candidates()), \
                             ::testsupport::BlockPathName)
