#include "AESTables.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <set>

namespace {

using namespace AESCipher;

struct TableEntry {
    const char* table;
    const std::array<std::uint32_t, 256>* entries;
    int index;
    std::uint32_t expected;
};

// First entries, FIPS-197's S-box example S[0x53] = 0xED, and the last entry;
// expected values worked out by hand from the field arithmetic.
const TableEntry TableEntries[] = {
    {"EncryptionTable", &EncryptionTable, 0x00, 0xA56363C6},
    {"EncryptionTable", &EncryptionTable, 0x01, 0x847C7CF8},
    {"EncryptionTable", &EncryptionTable, 0x53, 0x2CEDEDC1},
    {"EncryptionTable", &EncryptionTable, 0xFF, 0x3A16162C},
    {"SBoxWords", &SBoxWords, 0x00, 0x00000063},
    {"SBoxWords", &SBoxWords, 0x53, 0x000000ED},
    {"SBoxWords", &SBoxWords, 0xFF, 0x00000016},
    {"DecryptionTable", &DecryptionTable, 0x00, 0x50A7F451},
    {"DecryptionTable", &DecryptionTable, 0x01, 0x5365417E},
    {"DecryptionTable", &DecryptionTable, 0xFF, 0x4257B8D0},
    {"InverseSBoxWords", &InverseSBoxWords, 0x00, 0x00000052},
    {"InverseSBoxWords", &InverseSBoxWords, 0xED, 0x00000053},
    {"InverseSBoxWords", &InverseSBoxWords, 0xFF, 0x0000007D},
};

TEST(AESTables, SpotValues)
{
    for (const auto& entry : TableEntries)
        EXPECT_EQ((*entry.entries)[entry.index], entry.expected) << entry.table << "[" << entry.index << "]";
}

TEST(AESTables, RoundConstantsArePowersOfX)
{
    const std::uint32_t expected[30] = {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80, 0x1B, 0x36,
                                        0x6C, 0xD8, 0xAB, 0x4D, 0x9A, 0x2F, 0x5E, 0xBC, 0x63, 0xC6,
                                        0x97, 0x35, 0x6A, 0xD4, 0xB3, 0x7D, 0xFA, 0xEF, 0xC5, 0x91};
    for (int i = 0; i < 30; ++i)
        EXPECT_EQ(RoundConstants[i], expected[i]) << "entry " << i + 1;
}

// The S-box word tables must be inverse permutations of each other, with the
// value in byte 0 only; the round tables must carry the S-box in bytes 1 and 2.
TEST(AESTables, SBoxWordsAreInversePermutations)
{
    std::set<std::uint32_t> seen;
    for (int x = 0; x < 256; ++x) {
        const std::uint32_t s = SBoxWords[x];
        ASSERT_LT(s, 0x100u) << x;
        seen.insert(s);
        EXPECT_EQ(InverseSBoxWords[s], static_cast<std::uint32_t>(x));
        EXPECT_EQ((EncryptionTable[x] >> 8) & 0xFF, s);
        EXPECT_EQ((EncryptionTable[x] >> 16) & 0xFF, s);
    }
    EXPECT_EQ(seen.size(), 256u);
}

}  // namespace
