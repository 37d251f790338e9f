// Our block routines against an independent AES-128-ECB (Oracle.h) on random
// keys and blocks.

#include "cipher/AESCipher.h"

#include "BlockPathTest.h"
#include "Oracle.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace AESCipher;

// The view borrows the array's storage: it must not outlive the array, and it shows whatever is
// written there later.
std::string_view View(const std::array<std::uint8_t, 16>& bytes)
{
    // The size is passed explicitly because cipher bytes may be zero, and a view built from the
    // pointer alone would end at the first zero.
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// The oracle itself, on the example of FIPS-197 appendix C.1.
TEST(AESOracle, MeetsFips197)
{
    const std::string key = testsupport::Bytes("000102030405060708090a0b0c0d0e0f");
    const std::string plaintext = testsupport::Bytes("00112233445566778899aabbccddeeff");
    const std::string ciphertext = testsupport::Bytes("69c4e0d86a7b0430d8cdb78070b4c55a");
    // Comparing hex makes a mismatch readable. The 16-byte expectation also requires that the
    // oracle adds no padding block to whole blocks.
    EXPECT_EQ(testsupport::Hex(oracle::EncryptECB(key, plaintext)), testsupport::Hex(ciphertext));
    EXPECT_EQ(testsupport::Hex(oracle::DecryptECB(key, ciphertext)), testsupport::Hex(plaintext));
}

using AESOracle = testsupport::BlockPathTest;
INSTANTIATE_BLOCK_PATHS(AESOracle);

// Both directions start from the same random data, so decryption is not fed the result of
// encryption. An error that the two directions share, and that a round trip would cancel out,
// still shows against the oracle.
TEST_P(AESOracle, RandomBlocksBothWays)
{
    constexpr int keys = 1000;
    constexpr int blocksPerKey = 100;
    auto generator = testsupport::SeededGenerator();
    for (int k = 0; k < keys; ++k) {
        const std::string keyBytes = testsupport::RandomBytes(generator, 16);
        TKey128 key;
        std::copy(keyBytes.begin(), keyBytes.end(), key.begin());
        TKeySchedule128 encryption;
        TKeySchedule128 decryption;
        Expand(key, encryption);
        ExpandDecryption(key, decryption);
        // A path's own round keys, as a stream makes them once for its blocks.
        const AESCipher::paths::OwnKeyRoutines* const own = Path().own;
        // These stay zeroed when the path has no routines of its own; the block loop then skips
        // their use.
        AESCipher::paths::TPathKeys ownEncryption{};
        AESCipher::paths::TPathKeys ownDecryption{};
        if (own != nullptr) {
            // Both calls start from the expanded schedules, so they must come after Expand and
            // ExpandDecryption.
            own->prepareEncryption(encryption, ownEncryption);
            own->prepareDecryption(decryption, ownDecryption);
        }

        const std::string data = testsupport::RandomBytes(generator, 16 * blocksPerKey);
        // ECB treats each block independently, so one oracle call covers all 1600 bytes and block
        // b is compared with the 16 bytes from 16 * b; block 2 is bytes 32 to 47.
        const std::string expectedEncryption = oracle::EncryptECB(keyBytes, data);
        const std::string expectedDecryption = oracle::DecryptECB(keyBytes, data);
        for (int b = 0; b < blocksPerKey; ++b) {
            TBlock128 input;
            std::copy_n(data.begin() + 16 * b, 16, input.begin());
            TBlock128 out;
            Encrypt(input, encryption, out);
            // ASSERT leaves the test at the first mismatch, so a broken path reports one key and
            // block instead of thousands.
            ASSERT_EQ(View(out), std::string_view(expectedEncryption).substr(16 * b, 16))
                << "encrypt key " << testsupport::Hex(keyBytes) << " block " << testsupport::Hex(View(input));
            Decrypt(input, decryption, out);
            ASSERT_EQ(View(out), std::string_view(expectedDecryption).substr(16 * b, 16))
                << "decrypt key " << testsupport::Hex(keyBytes) << " block " << testsupport::Hex(View(input));
            if (own == nullptr)
                continue;
            own->encrypt(input, ownEncryption, out);
            ASSERT_EQ(View(out), std::string_view(expectedEncryption).substr(16 * b, 16))
                << "encrypt, own keys, key " << testsupport::Hex(keyBytes) << " block "
                << testsupport::Hex(View(input));
            own->decrypt(input, ownDecryption, out);
            ASSERT_EQ(View(out), std::string_view(expectedDecryption).substr(16 * b, 16))
                << "decrypt, own keys, key " << testsupport::Hex(keyBytes) << " block "
                << testsupport::Hex(View(input));
        }
    }
}

}  // namespace
