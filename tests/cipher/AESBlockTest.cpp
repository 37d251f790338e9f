#include "cipher/AESCipher.h"

#include "AESBitslicedSBox.h"
#include "AESTables.h"
#include "BlockPathTest.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace AESCipher;
using testsupport::Block;
using testsupport::Hex;
using testsupport::Key;

const char* const AppendixAKey = "2b7e151628aed2a6abf7158809cf4f3c";

// From FIPS-197 Appendix A.1, w[0] ... w[43], each written as its four bytes
// in order; the schedule holds them as little-endian words.
const char* const AppendixAWords[44] = {
    "2b7e1516", "28aed2a6", "abf71588", "09cf4f3c", "a0fafe17", "88542cb1", "23a33939", "2a6c7605", "f2c295f2",
    "7a96b943", "5935807a", "7359f67f", "3d80477d", "4716fe3e", "1e237e44", "6d7a883b", "ef44a541", "a8525b7f",
    "b671253b", "db0bad00", "d4d1c6f8", "7c839d87", "caf2b8bc", "11f915bc", "6d88a37a", "110b3efd", "dbf98641",
    "ca0093fd", "4e54f70e", "5f5fc9f3", "84a64fb2", "4ea6dc4f", "ead27321", "b58dbad2", "312bf560", "7f8d292f",
    "ac7766f3", "19fadc21", "28d12941", "575c006e", "d014f9a8", "c9ee2589", "e13f0cc8", "b6630ca6"};

std::uint32_t LittleEndianWord(const char* hex)
{
    const std::string bytes = testsupport::Bytes(hex);
    std::uint32_t word = 0;
    for (int k = 3; k >= 0; --k)
        word = word << 8 | static_cast<unsigned char>(bytes[k]);
    return word;
}

using AESKeyExpansion = testsupport::BlockPathTest;
INSTANTIATE_BLOCK_PATHS(AESKeyExpansion);

TEST_P(AESKeyExpansion, AppendixA1Expansion)
{
    TKeySchedule128 schedule;
    Expand(Key(AppendixAKey), schedule);
    for (int i = 0; i < 44; ++i)
        EXPECT_EQ(schedule[i], LittleEndianWord(AppendixAWords[i])) << "w[" << i << "]";
}

// Every path's expansion gives the portable one's words, on random keys and
// on keys whose bytes take every value.
TEST_P(AESKeyExpansion, EqualsThePortableExpansion)
{
    auto generator = testsupport::SeededGenerator();
    for (int trial = 0; trial < 10000; ++trial) {
        TKey128 key;
        for (int k = 0; k < 16; ++k)
            key[k] = static_cast<std::uint8_t>(trial < 256 ? trial + k : generator());
        TKeySchedule128 expected;
        TKeySchedule128 schedule;
        AESCipher::paths::ExpandKeyPortable(key, expected);
        schedule.fill(0xA5A5A5A5);
        Expand(key, schedule);
        ASSERT_EQ(schedule, expected) << Hex(key);
    }
}

// The circuit against the S-box table, every byte in every lane.
TEST(AESKeySchedule, BitslicedSubWordIsTheSBox)
{
    for (int x = 0; x < 256; ++x) {
        for (int lane = 0; lane < 4; ++lane) {
            const std::uint32_t others = 0x9C3E5A00u >> (8 * lane);  // neighbours must not leak in
            const std::uint32_t word =
                (static_cast<std::uint32_t>(x) << (8 * lane)) ^ (others & ~(0xFFu << (8 * lane)));
            const std::uint32_t expected = SBoxWords[x] << (8 * lane);
            ASSERT_EQ(AESCipher::bitsliced::SubWord(word) & (0xFFu << (8 * lane)), expected)
                << "byte " << x << " in lane " << lane;
        }
    }
}

// The circuits on 64-bit signals, as the bitsliced block routines run
// them: every byte value at every bit position, the other positions holding
// other bytes that must not leak in. The inverse S-box's own circuit meets
// its input with the constant the decryption round keys carry.
TEST(AESKeySchedule, BitslicedCircuitsOnWideWordsAreTheSBoxes)
{
    using Circuit = void (*)(const std::uint64_t(&)[8], std::uint64_t(&)[8]);
    struct Case {
        const char* name;
        Circuit circuit;
        const std::array<std::uint32_t, 256>* table;
        int offset;
    };
    const Case cases[] = {
        {"SBox", &AESCipher::bitsliced::SBox<std::uint64_t>, &SBoxWords, 0x00},
        {"InvSBoxOffset", &AESCipher::bitsliced::InvSBoxOffset<std::uint64_t>, &InverseSBoxWords, 0x63},
    };
    auto generator = testsupport::SeededGenerator();
    for (const Case& c : cases) {
        for (int position = 0; position < 64; ++position) {
            const std::uint64_t bit = std::uint64_t{1} << position;
            for (int x = 0; x < 256; ++x) {
                const int input = x ^ c.offset;
                std::uint64_t in[8];
                for (int i = 0; i < 8; ++i)
                    in[i] = (generator() & ~bit) | (((input >> i) & 1) != 0 ? bit : 0);
                std::uint64_t out[8];
                c.circuit(in, out);
                int result = 0;
                for (int i = 0; i < 8; ++i)
                    result |= (out[i] & bit) != 0 ? 1 << i : 0;
                ASSERT_EQ(static_cast<std::uint32_t>(result), (*c.table)[x])
                    << c.name << ": byte " << x << " at bit " << position;
            }
        }
    }
}

// Every word must be written: two schedules that start from different
// garbage must come out equal.
TEST(AESKeySchedule, ExpansionsWriteEveryWord)
{
    const TKey128 key = Key(AppendixAKey);
    for (auto expand : {&ExpandEncryptionKey, &ExpandDecryptionKey}) {
        TKeySchedule128 a;
        TKeySchedule128 b;
        a.fill(0xAAAAAAAA);
        b.fill(0x55555555);
        expand(key, a);
        expand(key, b);
        EXPECT_EQ(a, b);
    }
}

TEST(AESKeySchedule, DecryptionScheduleSharesOuterRoundKeys)
{
    auto generator = testsupport::SeededGenerator();
    for (int trial = 0; trial < 100; ++trial) {
        TKey128 key;
        for (auto& b : key)
            b = static_cast<std::uint8_t>(generator());
        TKeySchedule128 encryption;
        TKeySchedule128 decryption;
        ExpandEncryptionKey(key, encryption);
        ExpandDecryptionKey(key, decryption);
        for (int i : {0, 1, 2, 3, 40, 41, 42, 43})
            ASSERT_EQ(decryption[i], encryption[i]) << "word " << i;
        int differing = 0;
        for (int i = 4; i < 40; ++i)
            differing += decryption[i] != encryption[i];
        EXPECT_GT(differing, 30) << "inner round keys look unconverted";
        TKeySchedule128 converted = encryption;
        ConvertToDecryptionKey(converted);
        ASSERT_EQ(converted, decryption);
    }
}

// InvMixColumns on single columns, checked against the inverse of the
// FIPS-197 MixColumns example column d4 bf 5d 30 -> 04 66 81 e5.
TEST(AESKeySchedule, ConversionAppliesInvMixColumns)
{
    TKeySchedule128 schedule{};
    schedule[4] = LittleEndianWord("0466 81e5");
    schedule[39] = LittleEndianWord("0101 0101");
    ConvertToDecryptionKey(schedule);
    EXPECT_EQ(schedule[4], LittleEndianWord("d4bf 5d30"));
    EXPECT_EQ(schedule[39], LittleEndianWord("0101 0101"));
}

struct BlockVector {
    const char* source;
    const char* key;
    const char* plaintext;
    const char* ciphertext;
};

const BlockVector BlockVectors[] = {
    {"FIPS-197 Appendix B", AppendixAKey, "3243f6a8885a308d313198a2e0370734", "3925841d02dc09fbdc118597196a0b32"},
    {"FIPS-197 Appendix C.1", "000102030405060708090a0b0c0d0e0f", "00112233445566778899aabbccddeeff",
     "69c4e0d86a7b0430d8cdb78070b4c55a"},
    // clang-format off
    {"NIST SP 800-38A F.1.1 block 1", AppendixAKey, "6bc1bee22e409f96e93d7e117393172a", "3ad77bb40d7a3660a89ecaf32466ef97"},
    {"NIST SP 800-38A F.1.1 block 2", AppendixAKey, "ae2d8a571e03ac9c9eb76fac45af8e51", "f5d3d58503b9699de785895a96fdbaaf"},
    {"NIST SP 800-38A F.1.1 block 3", AppendixAKey, "30c81c46a35ce411e5fbc1191a0a52ef", "43b1cd7f598ece23881b00e3ed030688"},
    {"NIST SP 800-38A F.1.1 block 4", AppendixAKey, "f69f2445df4f9b17ad2b417be66c3710", "7b0c785e27e8ad3f8223207104725dd4"},
    // clang-format on
};

// A random key with both its schedules, and a random block.
struct BlockCase {
    TKey128 key;
    TBlock128 input;
    TKeySchedule128 encryption;
    TKeySchedule128 decryption;
};

BlockCase RandomCase(std::mt19937_64& generator)
{
    BlockCase c;
    for (auto& b : c.key)
        b = static_cast<std::uint8_t>(generator());
    for (auto& b : c.input)
        b = static_cast<std::uint8_t>(generator());
    ExpandEncryptionKey(c.key, c.encryption);
    ExpandDecryptionKey(c.key, c.decryption);
    return c;
}

using AESBlock = testsupport::BlockPathTest;
INSTANTIATE_BLOCK_PATHS(AESBlock);

TEST_P(AESBlock, KnownAnswersBothWays)
{
    for (const auto& v : BlockVectors) {
        SCOPED_TRACE(v.source);
        TKeySchedule128 encryption;
        TKeySchedule128 decryption;
        Expand(Key(v.key), encryption);
        ExpandDecryption(Key(v.key), decryption);
        const TBlock128 plaintext = Block(v.plaintext);
        const TBlock128 ciphertext = Block(v.ciphertext);
        TBlock128 out;
        Encrypt(plaintext, encryption, out);
        EXPECT_EQ(out, ciphertext);
        Decrypt(ciphertext, decryption, out);
        EXPECT_EQ(out, plaintext);

        // In place: input and output the same block.
        TBlock128 block = plaintext;
        Encrypt(block, encryption, block);
        EXPECT_EQ(block, ciphertext);
        Decrypt(block, decryption, block);
        EXPECT_EQ(block, plaintext);
    }
}

TEST_P(AESBlock, InPlaceEqualsSeparateBlocks)
{
    auto generator = testsupport::SeededGenerator();
    for (int trial = 0; trial < 1000; ++trial) {
        const auto [key, input, encryption, decryption] = RandomCase(generator);

        TBlock128 separate;
        TBlock128 same = input;
        Encrypt(input, encryption, separate);
        Encrypt(same, encryption, same);
        ASSERT_EQ(same, separate) << Hex(key) << " " << Hex(input);

        same = input;
        Decrypt(input, decryption, separate);
        Decrypt(same, decryption, same);
        ASSERT_EQ(same, separate) << Hex(key) << " " << Hex(input);
    }
}

// The wrong kind of schedule gives a wrong block and no report, on either path.
TEST_P(AESBlock, EncryptionScheduleDoesNotDecrypt)
{
    const BlockVector& v = BlockVectors[0];
    TKeySchedule128 encryption;
    ExpandEncryptionKey(Key(v.key), encryption);
    TBlock128 out;
    Decrypt(Block(v.ciphertext), encryption, out);
    EXPECT_NE(out, Block(v.plaintext));
}

// Every path gives the tables' blocks on random keys and blocks, both ways.
TEST_P(AESBlock, EqualsTables)
{
    auto generator = testsupport::SeededGenerator();
    for (int trial = 0; trial < 10000; ++trial) {
        const auto [key, input, encryption, decryption] = RandomCase(generator);
        TBlock128 tables;
        TBlock128 out;
        AESCipher::paths::EncryptBlockTables(input, encryption, tables);
        Encrypt(input, encryption, out);
        ASSERT_EQ(out, tables) << "encrypt " << Hex(key) << " " << Hex(input);
        AESCipher::paths::DecryptBlockTables(input, decryption, tables);
        Decrypt(input, decryption, out);
        ASSERT_EQ(out, tables) << "decrypt " << Hex(key) << " " << Hex(input);
    }
}

// The process runs, and names, the first implementation this processor can
// run, a constant-time one; the tables come last, reachable but never chosen.
TEST(AESBlockPaths, ActiveRoutinesAreTheFirstRunnable)
{
    using namespace AESCipher::paths;
    const auto candidates = Candidates();
    ASSERT_FALSE(candidates.empty());
    EXPECT_EQ(candidates.back().routines, &TableRoutines);
    EXPECT_TRUE(candidates.back().runnable);
    EXPECT_EQ(&ActiveRoutines(), &FirstRunnable(candidates));
    EXPECT_NE(&ActiveRoutines(), &TableRoutines) << "the tables run nowhere by choice";
    EXPECT_TRUE(ActiveRoutines().constantTime);
    EXPECT_STREQ(BlockImplementation(), FirstRunnable(candidates).name);
}

}  // namespace
